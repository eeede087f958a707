#pragma once
// The controls screen's test flight: swaps the menu for a live player ship, so new bindings can
// be tried at once, and back. Only one test ship exists at a time.
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class Material;
}
class EventSystemWatcher;

class ToggleTestingOfControls : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ToggleTestingOfControls)

    plat::Ref<plat::GameObject> menu;
    // The menu's own camera, hidden with the menu so the ship's cockpit camera is the one drawn.
    plat::Ref<plat::GameObject> menuCamera;
    plat::TemplateRef playerShip;
    plat::Ref<EventSystemWatcher> watcher;
    std::shared_ptr<plat::Material> menuSkybox, testControlsSkybox;
    plat::Ref<plat::GameObject> ship;  // the test ship, none while the menu shows

    // Menu shown: the test ship replaces it. Menu hidden: the ship goes and the menu returns.
    void Toggle();
    // Opens the System tab of the ship's nav computer, which leads back to the menu.
    static void ShowSystemTab(plat::GameObject* aShip);

private:
    std::shared_ptr<plat::Material> previousSkybox_;  // the menu's own when it names none
};
