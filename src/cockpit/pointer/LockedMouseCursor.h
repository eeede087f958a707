#pragma once
// The flat-screen UI cursor: a ray that stands a little in front of one panel and looks straight
// at it, moved across the panel by the mouse, the arrow keys or WASD and the pad's cursor axes.
// It exists only without a headset; the input selector points the UI at it in Cursor mode. While
// it lives the UI event system stays on, as the cursor may be over a panel at any time.
#include "platform/engine/Essentials.h"
#include "platform/math/Vector3.h"

namespace plat {
class RectTransform;
}

class LockedMouseCursor : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LockedMouseCursor)

    plat::Ref<plat::RectTransform> bounds;  // the panel the cursor moves on
    float backOffDistance = 1;              // in the panel's units, in front of it
    bool lockedToRect = true;
    float movementSpeed = 1;                // panel units per second at full deflection
    // The frame rate the mouse's feel was tuned at (the headset's): a mouse delta moves the dot
    // movementSpeed / this per unit, whatever the frame rate.
    static constexpr float kMouseTuningFrameRate = 72;
    plat::Vector3 offsetFromCentre;         // where the cursor is on the panel; z is the back-off

    plat::Transform* ray() const { return ray_.get(); }
    void LockToRect(bool lock) { lockedToRect = lock; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetClickKey();

    plat::Ref<plat::Transform> ray_;
    bool clickKeySet_ = false;
};
