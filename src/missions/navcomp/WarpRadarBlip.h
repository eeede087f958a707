#pragma once
// The radar mark of a warp-to objective: keeps its direction from the player 20000 units out
// and, while its objective is in progress, gives the player's warp drive that destination.
#include <string>

#include "flight/radarTracked.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Event.h"
#include "platform/math/Vector3.h"

class Objective;
class WarpDrive;

class WarpRadarBlip : public radarTracked {
public:
    KORVANE_COMPONENT(WarpRadarBlip)
    static constexpr float distance = 20000;

    plat::Ref<Objective> objective;
    plat::Vector3 offsetFromPlayer{};  // zero: not placed yet

    bool ShowDistance() override { return false; }
    // Puts the blip on a named scene object, in that direction from the player.
    void SetSpecificPosition(const std::string& directionObjectName);

    void Awake() override;
    void Start() override;

private:
    void OnObjectiveChanged(Objective* o);
    plat::Routine Follow();
    plat::Ref<WarpDrive> warpDrive;
    plat::Subscription stateChanged;  // ends with the blip
};
