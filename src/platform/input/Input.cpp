/*
 * Answers input queries from the current world's InputSystem and holds no state itself. Mouse
 * buttons are turned into key codes and then read just like keys.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace plat {
namespace {

// Relies on the seven mouse codes being consecutive from Mouse0: button 2 gives Mouse0 + 2, while
// -1 or 7 gives None.
KeyCode MouseKey(int button) {
    return (button >= 0 && button <= 6) ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return InputSystem::Current().Held(key); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Current().Down(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Current().Up(key); }

float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

float Input::GetAxisRaw(std::string_view name) {
    InputSystem& s = InputSystem::Current();
    int i = InputSystem::AxisIndex(name);
    // A negative index must not reach Axis. The report goes through the system, which remembers
    // the names already logged, so reading a wrong name every frame logs it once.
    if (i < 0) {
        s.ReportUnknownAxis(name);
        return 0;
    }
    return s.Axis(i);
}

const std::vector<std::string>& Input::GetJoystickNames() { return InputSystem::Current().joystickNames(); }

bool Input::anyKey() { return InputSystem::Current().AnyHeld(); }
bool Input::anyKeyDown() { return InputSystem::Current().AnyDown(); }

Vector3 Input::mousePosition() { return InputSystem::Current().mousePosition(); }
bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

}  // namespace plat
