#pragma once
// A station hangar. Missions open it for docking: the doors open after 3 s, it shows on the radar
// and its docking lights come on. When the player's ship flies into its trigger, tractor beams
// take hold, stop the ship within `slowDownTime`, and tweens carry it to the midpoint and on to
// the clamp's rest pose; then the doors close, the nav computer shows its log and the docked
// report goes to the mission flow. 9.7 s from the stop to the report.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"

namespace plat {
class AudioSource;
}
class HangerDoors;
class LineRendererFollow;

class Hanger : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Hanger)

    // Seconds of the sequence after the stop: the carry to the midpoint, the turn to the clamp,
    // the last move, and the pause after the doors close.
    static constexpr float kToMidpoint = 4.1f, kTurnToClamp = 2.1f, kToClamp = 2.5f, kSettle = 1;

    int id = 0;  // the home station's docking hangar is 1
    bool usable = false;
    plat::Ref<HangerDoors> doors;  // else the first below the hangar
    std::vector<plat::Ref<plat::GameObject>> dockingEffects;
    plat::Ref<plat::GameObject> dockingMidpoint, dockingClampRestPosition, dockingClamp;
    float slowDownTime = 0.5f;
    plat::Ref<plat::AudioSource> tractorBeamSound;
    std::vector<plat::Ref<LineRendererFollow>> tractorBeams;
    float tractorBeamWidth = 25;

    bool openForDocking = false;
    bool docking = false;  // the sequence is running

    // Opens the doors after 3 s, shows the hangar on the radar and the docking lights.
    void OpenForDocking();
    // Starts the docking sequence on the player's ship (once; a second call while it runs does nothing).
    void DockPlayerShip();
    void ShowDockingEffects(bool effectsOn);
    // The docked report to the mission flow (heard only when there is one).
    void ReportDocked();

private:
    plat::Routine DockProcedure(plat::GameObject* ship);
    HangerDoors* Doors() const;
    void SetBeamWidth(float width) const;
};
