/*
 * Places its object on the middle finger's knuckle of a tracked hand each frame, and puts it back
 * at its starting place when tracking is poor or the knuckle is not found.
 */
#include "cockpit/controls/VirtualJoystickGrabber.h"

#include <string_view>

#include "core/MyUtils.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/XRHands.h"

using namespace plat;

void VirtualJoystickGrabber::Register(TypeRegistry& types) {
    plat::Register<VirtualJoystickGrabber>(types, [](TypeBuilder<VirtualJoystickGrabber>& t) {
        t.Field("hand", &VirtualJoystickGrabber::hand);
        t.Field("trackedHand", &VirtualJoystickGrabber::trackedHand);
    });
}

void VirtualJoystickGrabber::Start() {
    startingLocalPosition = transform()->localPosition();
}

// The search runs only while the cached Ref is empty, so a knuckle that is not there yet is looked
// for again on the next confident frame.
Transform* VirtualJoystickGrabber::GetMiddleFingerKnuckle() {
    if (Transform* k = middleFingerKnuckle.get()) return k;
    Transform* bones = MyUtils::FindDeep(trackedHand.get(), "Bones");
    middleFingerKnuckle = Ref<Transform>(MyUtils::FindDeep(bones, "Hand_Middle1"));
    return middleFingerKnuckle.get();
}

void VirtualJoystickGrabber::Update() {
    // 0 means the left hand, any other value the right.
    const XRHand& h = XRHands::Get(hand == 0 ? XRHandedness::Left : XRHandedness::Right);
    Transform* knuckle = h.isHighConfidence() ? GetMiddleFingerKnuckle() : nullptr;
    // The knuckle gives a world position, while the resting place is local and so keeps following
    // the parent.
    if (knuckle)
        transform()->set_position(knuckle->position());
    else
        transform()->set_localPosition(startingLocalPosition);
}
