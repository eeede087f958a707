/*
 * Watches for the menu input while the menu is hidden and passes it on to ToggleTestingOfControls.
 */
#include "missions/menu/ReactivateMenuByButtonPress.h"

#include "core/Config.h"
#include "core/HandTracking.h"
#include "platform/engine/data/TypeRegistry.h"

void ReactivateMenuByButtonPress::Update() {
    ToggleTestingOfControls* t = toggle.get();
    if (!t) return;
    plat::GameObject* menu = t->menu.get();
    // Toggle works in both directions, so a visible menu must stop here; otherwise the press would
    // start a test flight.
    if (!menu || menu->activeInHierarchy()) return;
    if (Config::GetKeyDown(ShipControl::Menu) || HandTracking::StartGestureDown()) t->Toggle();
}

void ReactivateMenuByButtonPress::Register(plat::TypeRegistry& types) {
    plat::Register<ReactivateMenuByButtonPress>(types, [](plat::TypeBuilder<ReactivateMenuByButtonPress>& t) {
        t.Field("toggle", &ReactivateMenuByButtonPress::toggle);
    });
}
