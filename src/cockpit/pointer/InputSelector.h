#pragma once
// Decides each frame how the player works the UI panels: with the mouse cursor on a flat screen,
// a finger tip, a tracked hand's or a controller's ray, or the head's gaze, starting from the
// preference for where the player is and falling back to what can actually serve. Points the
// scene's pointer module at the chosen ray and announces a change of mode.
#include <vector>

#include "core/Config.h"
#include "core/InteractionHand.h"
#include "platform/engine/Essentials.h"
#include "platform/math/Ray.h"

namespace plat {
class PointerInputModule;
}
class FingerTipPoke;
class LaserPointer;
class GazePointerVisibility;
class LockedMouseCursor;
class IsSceneLoading;

class InputSelector : public InteractionHand {
public:
    KORVANE_COMPONENT(InputSelector)
    using Mode = Config::InteractionPreference;

    plat::Ref<plat::Transform> centreEye;        // found at start: the camera here or below, else the main one
    plat::Ref<plat::Transform> leftHandAnchor;   // the controllers' anchors in the rig (scene)
    plat::Ref<plat::Transform> rightHandAnchor;
    plat::Ref<plat::Transform> laserCursor;      // the cursor of hand and controller rays (scene)
    plat::Ref<LaserPointer> laserPointer;         // the beam of hand and controller rays (scene)
    plat::Ref<plat::PointerInputModule> inputModule;  // found at start
    plat::Ref<IsSceneLoading> isSceneLoading;         // found at start
    plat::Ref<GazePointerVisibility> gazePointer;     // found at start, again when lost
    std::vector<plat::Ref<FingerTipPoke>> fingerTips;
    Mode previouslyActive = Mode::Gaze;

    static Mode GetIdealPreference();
    static const char* ModeName(Mode m);

    void AddPoker(FingerTipPoke* poker);
    void RemovePoker(FingerTipPoke* poker);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;

private:
    float AngleOf(const plat::Vector3& point) const;
    void FindGazePointer();
    LockedMouseCursor* MouseCursor();

    plat::Ref<LockedMouseCursor> mouseCursor_;  // under the root; looked for again once gone or off
    bool listMade_ = false;
    bool focused_ = true;
};
