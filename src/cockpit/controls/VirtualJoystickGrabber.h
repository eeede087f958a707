#pragma once
// The point of one hand that grabs the virtual-stick levers: on the hand's controller, or at a
// tracked hand's middle knuckle when the hand model has one.
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

namespace plat {
class Transform;
}

class VirtualJoystickGrabber : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VirtualJoystickGrabber)

    int hand = -1;  // 0 left, 1 right
    // The tracked hand's model, whose "Bones" child holds "Hand_Middle1" (scene); none: the
    // grabber stays on the controller.
    plat::Ref<plat::Transform> trackedHand;

    plat::Transform* GetMiddleFingerKnuckle();

    void Start() override;
    void Update() override;

private:
    plat::Vector3 startingLocalPosition;
    plat::Ref<plat::Transform> middleFingerKnuckle;
};
