/*
 * Start either closes the check at once or shows the warning, and Update then polls until a
 * joystick or a key press leads to Close, which destroys the check's own object.
 */
#include "cockpit/controls/JoystickCheck.h"

#include "core/Config.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/Input.h"

using namespace plat;

void JoystickCheck::Register(TypeRegistry& types) {
    plat::Register<JoystickCheck>(types, [](TypeBuilder<JoystickCheck>& t) {
        t.Field("panel", &JoystickCheck::panel);
        t.Field("mainMenu", &JoystickCheck::mainMenu);
        t.Bind("Close", &JoystickCheck::Close);
    });
}

void JoystickCheck::Awake() {
    Config::Init();
}

void JoystickCheck::Start() {
    if (Config::IsJoystickConnected()) {
        Close();
    } else if (GameObject* p = panel.get()) {
        p->SetActive(true);
    }
}

void JoystickCheck::Update() {
    const bool key = Input::anyKeyDown();
    // The key is recorded before closing, so a joystick and a key press in the same frame still
    // dismiss the warning.
    if (key) Config::DismissJoystickWarning();
    if (Config::IsJoystickConnected() || key) {
        Close();
        return;
    }
    // Reached only while there is neither a joystick nor a key press.
    Config::SetJoystickName();
}

void JoystickCheck::Close() {
    // The warning is the menu's own widget, not a child of the check.
    if (GameObject* p = panel.get()) p->SetActive(false);
    if (GameObject* m = mainMenu.get()) m->SetActive(true);
    plat::Destroy(gameObject());
}
