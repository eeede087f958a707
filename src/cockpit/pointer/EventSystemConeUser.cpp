/*
 * Requests the event system while the camera looks along the direction this object faced at Start,
 * within a set angle. Update tests the angle, and Report passes on changes only, so each request
 * is followed by one withdrawal before the next.
 */
#include "cockpit/pointer/EventSystemConeUser.h"

#include <cmath>

#include "cockpit/pointer/EventSystemWatcher.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

using namespace plat;

void EventSystemConeUser::Start() {
    worldDirection = transform()->forward();
    // Taken once, so a frame needs only a dot product: 60 degrees gives 0.5, and a larger product
    // means a smaller angle.
    angleCos = std::cos(angleInDegrees * Mathf::Deg2Rad);
}

void EventSystemConeUser::Update() {
    if (!camTransform) {
        Camera* main = Camera::main();
        if (!main) return;
        camTransform = main->transform();
    }
    Report(Vector3::Dot(worldDirection, camTransform->forward()) > angleCos);
}

void EventSystemConeUser::Report(bool facing) {
    if (facing == isFacingUI) return;
    isFacingUI = facing;
    EventSystemWatcher::NeedEventSystem(gameObject(), facing);
}

void EventSystemConeUser::OnDisable() {
    Report(false);
}

// Has no effect when OnDisable has already withdrawn the request.
void EventSystemConeUser::OnDestroy() {
    Report(false);
}

void EventSystemConeUser::Register(plat::TypeRegistry& types) {
    plat::Register<EventSystemConeUser>(types, [](TypeBuilder<EventSystemConeUser>& t) {
        t.Field("angleInDegrees", &EventSystemConeUser::angleInDegrees);
        t.Field("camTransform", &EventSystemConeUser::camTransform);
    });
}
