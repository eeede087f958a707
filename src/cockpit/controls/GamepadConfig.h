#pragma once
// The controls screen of the main menu. So far only the closing of its choose-control dialog,
// which the menu does when it opens the screen; the rows and rebinding come with the screen.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class GamepadConfig : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GamepadConfig)

    plat::Ref<plat::GameObject> chooseControlDialog;

    // The dialog closes and the screen returns, with nothing changed.
    void CancelChooseControlDialog();
};
