#pragma once
// Reads of keys, mouse buttons, named axes and joysticks for the current frame. "Down" and "Up"
// are true only in the frame a key changed; held, down and up all describe the frame as it was
// when it started, however often they are read.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"

namespace plat {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // A named axis ("Axis 3", "J2 Axis 5", "Mouse X"); 0 for a name that is not set up, which
    // is logged once. Mouse axes are the motion of this frame. No smoothing is applied, so
    // GetAxis and GetAxisRaw agree.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // One entry per connected joystick, in connection order; an entry may be empty.
    static const std::vector<std::string>& GetJoystickNames();

    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Pixels from the bottom left of the window; z is 0.
    static Vector3 mousePosition();
    // 0 left, 1 right, 2 middle, up to 6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace plat
