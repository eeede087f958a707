#pragma once
// Warns at the menu while no joystick is connected; a joystick turning up or any key pressed
// (which also dismisses the warning for good) closes it and shows the menu.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class JoystickCheck : public plat::Behaviour {
public:
    KORVANE_COMPONENT(JoystickCheck)

    plat::Ref<plat::GameObject> panel;     // the warning
    plat::Ref<plat::GameObject> mainMenu;  // shown when the check closes

    void Close();

    void Awake() override;
    void Start() override;
    void Update() override;
};
