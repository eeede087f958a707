#pragma once
// A player's hands on the generic pad, as the end-to-end flights use it. Its defaults: yaw on
// axis 1, pitch on axis 2 inverted, speed on axis 4 inverted, cruise on button 8.
#include "core/Config.h"
#include "platform/input/InputState.h"

namespace test {

struct GenericPad {
    static void Stick(float yaw, float pitch, float throttle = 0) {
        plat::InputState::SetAxis("Axis 1", yaw);
        plat::InputState::SetAxis("Axis 2", -pitch);
        plat::InputState::SetAxis("Axis 4", -throttle);
    }
    // Held for two frames and let go for one: the engine sees one press.
    template <class Frames>
    static void PressCruise(Frames&& frames) {
        plat::InputState::SetKey(Config::JoystickButton(0, 8), true);
        frames(2);
        plat::InputState::SetKey(Config::JoystickButton(0, 8), false);
        frames(1);
    }
};

}  // namespace test
