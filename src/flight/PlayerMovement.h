#pragma once
// The player ship's piloting: turns the bound controls into engine requests each frame, toggles
// cruise, and runs the two ends of a mission that belong to the ship: the player-killed sequence
// and the mission-failed sequence.
#include <memory>
#include <string>
#include <vector>

#include "core/ResultsDialog.h"
#include "core/controls/ShipControl.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/PerWorld.h"
#include "platform/tween/AnimationCurve.h"

namespace plat {
class AudioClip;
class Text;
}  // namespace plat
class Engine;

class PlayerMovement : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayerMovement)

    // The results dialog (a MissionWin, which the mission flow shows); a behaviour here, as the
    // ship sits below the missions.
    plat::Ref<ResultsDialog> winDialog;
    // The throttle: the requested fraction of full speed.
    float desired_speed = 0;
    // One response curve per acceleration choice of the settings.
    std::vector<plat::AnimationCurve> axisRamps;
    // The curves of the last player ship that started; the static axis shaping reads them.
    static inline plat::PerWorld<std::vector<plat::AnimationCurve>> staticAxisRamps{};
    plat::Ref<plat::GameObject> missionFailedText;
    plat::Ref<plat::Text> failureReason;
    std::shared_ptr<plat::AudioClip> gameOverSound;

    void SetDesiredSpeed(float val) { desired_speed = val; }
    // The ship's death without a Health report (a script, a test): the same rounds of the
    // ship-died event as a death from damage.
    void OnPlayerKilled();
    // The killed sequence's claim: false when the controls are off or the mission already ended.
    bool BeginDeathSequence();
    void OnMissionFailed(const std::string& reason);
    void ExitToMenu();

    // One axis after sensitivity, dead zone, the ramp curve (not for Speed) and its sign.
    static float GetAxisValue(ShipControl control);
    static float ApplyAdvancedProcessing(float raw, float directionMultiplier, bool applyRamp);
    // A newly deflected stick takes effect over Config.timeAccel seconds; `startTime` is the
    // caller's, 0 while the axis rests.
    static float ApplyTimedAccel(float value, float& startTime);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PlayDeathSequence();
    plat::Routine MissionFailed(std::string reason);

    Engine* engine = nullptr;
    float yawStartTime = 0, pitchStartTime = 0;
    // The first of the killed and failed sequences to start is the one that ends the mission.
    bool ending = false;
};
