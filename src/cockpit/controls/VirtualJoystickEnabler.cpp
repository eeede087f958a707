/*
 * Awake reads the scheme and the hand setting once and switches the cockpit's stick and throttle
 * models to match, so a later change shows only when another instance awakes.
 */
#include "cockpit/controls/VirtualJoystickEnabler.h"

#include "cockpit/camera/ShowPilot.h"
#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void VirtualJoystickEnabler::Register(TypeRegistry& types) {
    plat::Register<VirtualJoystickEnabler>(types, [](TypeBuilder<VirtualJoystickEnabler>& t) {
        t.Field("fixedModels", &VirtualJoystickEnabler::fixedModels);
        t.Field("leftThrottle", &VirtualJoystickEnabler::leftThrottle);
        t.Field("rightThrottle", &VirtualJoystickEnabler::rightThrottle);
        t.Field("leftJoystick", &VirtualJoystickEnabler::leftJoystick);
        t.Field("rightJoystick", &VirtualJoystickEnabler::rightJoystick);
        t.Field("pilot", &VirtualJoystickEnabler::pilot);
    });
}

void VirtualJoystickEnabler::Awake() {
    Config::Init();
    const bool v = *Config::motionControllers == Config::ControllerType::Virtual;
    const bool right = *Config::virtualPrimaryTriggerOnRight;
    // Models that are not assigned are skipped.
    auto show = [](const Ref<GameObject>& r, bool on) {
        if (GameObject* go = r.get()) go->SetActive(on);
    };
    show(fixedModels, !v);
    // With the virtual scheme and the trigger on the right, the right joystick and left throttle
    // show; with it on the left, the other pair does. In other schemes v is false and all four are
    // hidden.
    show(rightJoystick, v && right);
    show(leftThrottle, v && right);
    show(leftJoystick, v && !right);
    show(rightThrottle, v && !right);
    if (v) {
        if (ShowPilot* p = pilot.get()) p->ForceHide();
    }
}
