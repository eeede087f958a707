/*
 * Passes injected input on to the current world's InputSystem, where it waits as pending state
 * until the next Poll.
 */
#include "platform/input/InputState.h"

#include "platform/input/InputSystem.h"

namespace plat {

void InputState::SetKey(KeyCode key, bool held) { InputSystem::Current().SetKey(key, held); }

void InputState::SetMouseButton(int button, bool held) {
    // Other button numbers are dropped silently, as adding them to Mouse0 would give the code of
    // some other key.
    if (button >= 0 && button <= 6) SetKey(KeyCode(int(KeyCode::Mouse0) + button), held);
}

bool InputState::SetAxis(std::string_view name, float value) { return InputSystem::Current().SetAxis(name, value); }

void InputState::SetJoystickNames(std::vector<std::string> names) {
    InputSystem::Current().SetJoystickNames(std::move(names));
}

void InputState::SetMousePosition(Vector3 position) { InputSystem::Current().SetMousePosition(position); }

void InputState::ReleaseAll() { InputSystem::Current().ReleaseAll(); }

}  // namespace plat
