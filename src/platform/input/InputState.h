#pragma once
// Injected keyboard, mouse and joystick state, for tests, scripts and the desktop backend. Each
// call describes the state from now on; the next frame's start makes it what Input reads, so a
// key set and cleared again before that frame starts is never seen.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"

namespace plat {

class InputState {
public:
    static void SetKey(KeyCode key, bool held);
    static void SetMouseButton(int button, bool held);
    // False, with an error logged, for an axis name that is not set up. Mouse axes are motion:
    // they apply to the next frame only.
    static bool SetAxis(std::string_view name, float value);
    static void SetJoystickNames(std::vector<std::string> names);
    static void SetMousePosition(Vector3 position);
    // Every key up, every axis at rest.
    static void ReleaseAll();
};

}  // namespace plat
