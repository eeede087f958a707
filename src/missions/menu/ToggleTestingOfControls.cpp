/*
 * Switches between two states, and the menu object's own active flag says which one holds. Toggle
 * leaves the menu by storing the skybox, hiding the menu and its camera, creating the ship and
 * scheduling ShowSystemTab; it comes back by removing the ship and restoring the rest. ship and
 * previousSkybox_ carry over from one call to the next, and the watcher is told after either
 * switch.
 */
#include "missions/menu/ToggleTestingOfControls.h"

#include "cockpit/pointer/EventSystemWatcher.h"
#include "core/Config.h"
#include "flight/SituationalMusic.h"
#include "flight/PlayerSingleton.h"
#include "missions/navcomp/NavCompController.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

using namespace plat;

void ToggleTestingOfControls::Register(TypeRegistry& types) {
    plat::Register<ToggleTestingOfControls>(types, [](TypeBuilder<ToggleTestingOfControls>& t) {
        t.Field("menu", &ToggleTestingOfControls::menu);
        t.Field("menuCamera", &ToggleTestingOfControls::menuCamera);
        t.Field("playerShip", &ToggleTestingOfControls::playerShip);
        t.Field("watcher", &ToggleTestingOfControls::watcher);
        t.Field("menuSkybox", &ToggleTestingOfControls::menuSkybox);
        t.Field("testControlsSkybox", &ToggleTestingOfControls::testControlsSkybox);
        t.Bind("Toggle", &ToggleTestingOfControls::Toggle);
    });
}

void ToggleTestingOfControls::Toggle() {
    GameObject* m = menu.get();
    if (!m) return;
    if (m->activeSelf()) {
        // Stored before the replacement below, as it is the fallback for the way back when
        // menuSkybox is unset.
        previousSkybox_ = RenderSettings::skybox();
        if (testControlsSkybox) RenderSettings::set_skybox(testControlsSkybox);
        m->SetActive(false);
        if (GameObject* c = menuCamera.get()) c->SetActive(false);
        // Cleared before the ship is created, so code that runs during Instantiate already reads
        // that the game is not in the menu.
        Config::isInMenu = false;
        if (GameObject* old = ship.get()) plat::Destroy(old);
        GameObject* s = Instantiate(playerShip);
        ship = Ref<GameObject>(s);
        if (s) {
            for (SituationalMusic* music : s->GetComponentsInChildren<SituationalMusic>(true))
                music->set_enabled(false);
            if (auto* p = s->GetComponent<PlayerSingleton>()) p->OnTutorial();
            // The cockpit sets its nav computer up in its first frames.
            Ref<GameObject> later = ship;
            // The coroutine holds a Ref instead of the raw pointer, since the player may go back
            // within the 0.2 seconds; ShowSystemTab accepts a null ship and just logs it.
            StartCoroutine([later]() -> Routine {
                co_await Wait::Seconds(0.2f);
                ShowSystemTab(later.get());
            });
        }
    } else {
        if (GameObject* s = ship.get()) {
            // Deactivated ahead of Destroy, so the ship is already off when the menu camera comes
            // on below.
            s->SetActive(false);
            plat::Destroy(s);
        }
        ship = Ref<GameObject>();
        Config::isInMenu = true;
        RenderSettings::set_skybox(menuSkybox ? menuSkybox : previousSkybox_);
        if (GameObject* c = menuCamera.get()) c->SetActive(true);
        m->SetActive(true);
    }
    if (EventSystemWatcher* w = watcher.get()) w->SetState();
}

void ToggleTestingOfControls::ShowSystemTab(GameObject* aShip) {
    if (!aShip) {
        Log::Warning("No ship so can't activate system tab of NavComp");
        return;
    }
    auto* nav = aShip->GetComponentInChildren<NavCompController>(true);
    if (!nav) {
        Log::WarningFormat("No NavComp on {0} so can't activate system tab of NavComp", aShip->name());
        return;
    }
    nav->ShowTab(NavCompController::ActiveTab::System);
}
