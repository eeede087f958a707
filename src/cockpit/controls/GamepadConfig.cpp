#include "cockpit/controls/GamepadConfig.h"

#include "platform/engine/data/TypeRegistry.h"

void GamepadConfig::Register(plat::TypeRegistry& types) {
    plat::Register<GamepadConfig>(types, [](plat::TypeBuilder<GamepadConfig>& t) {
        t.Field("chooseControlDialog", &GamepadConfig::chooseControlDialog);
        t.Bind("CancelChooseControlDialog", &GamepadConfig::CancelChooseControlDialog);
    });
}

void GamepadConfig::CancelChooseControlDialog() {
    if (plat::GameObject* dialog = chooseControlDialog.get()) dialog->SetActive(false);
    gameObject()->SetActive(true);
}
