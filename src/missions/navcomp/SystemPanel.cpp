/*
 * Handles the two actions of the System tab. Leaving goes through a chain of cases, in which the
 * first that applies ends the call: the control test, the menu scenes, a multiplayer match, then
 * an ordinary mission. Recentring runs as a coroutine, so that the countdown can wait between
 * digits without holding up the frame.
 */
#include "missions/navcomp/SystemPanel.h"

#include "missions/menu/ToggleTestingOfControls.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "missions/Missions.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "core/MultiplayerUtils.h"
#include "platform/engine/World.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"

using namespace plat;

void SystemPanel::Register(TypeRegistry& types) {
    plat::Register<SystemPanel>(types, [](TypeBuilder<SystemPanel>& t) {
        DescribeTabFields(t);
        t.Field("recentreButton", &SystemPanel::recentreButton);
        t.Field("countdown", &SystemPanel::countdown);
        t.Bind("OnReturnToMenu", &SystemPanel::OnReturnToMenu);
        t.Bind("OnRecentreView", &SystemPanel::OnRecentreView);
    });
}

void SystemPanel::OnDisplayed() {
    OnUpdate();
    if (Button* b = recentreButton.get()) b->gameObject()->SetActive(false);
}

// The test ship is looked for first because it exists in the menu, where the scene name check
// further down would otherwise end the call with nothing done.
void SystemPanel::OnReturnToMenu() {
    // In the menu the tab shows only on the controls' test ship, and leaving it ends the test.
    if (ToggleTestingOfControls* testing = FindObjectOfType<ToggleTestingOfControls>()) {
        if (testing->ship.get()) testing->Toggle();
        return;
    }
    const Scene* scene = SceneManager::GetActiveScene();
    const std::string active = scene ? scene->name() : "";
    if (active == "Menu2021" || active == "Intro") return;
    if (MultiplayerSceneManager::inMultiplayer) {
        GameObject* ship = PlayerSingleton::player.get().get();
        // In a match, a pilot with a ship stays in the session and the ship takes 99999 damage,
        // credited to the pilot's own netId, or to 0 without an Enemy component. Only when there
        // is no ship, or it has no Health, does the button leave the match.
        if (Health* h = ship ? ship->GetComponent<Health>() : nullptr) {
            const Enemy* pilot = ship->GetComponent<Enemy>();
            h->OnDamage(99999, Team::Player, pilot ? pilot->netId : 0);
        } else {
            MultiplayerUtils::ReturnToMenu();
        }
        return;
    }
    Missions::ReturnToMenu();
}

void SystemPanel::OnRecentreView() { StartCoroutine(Recentre()); }

// Shows 3, 2 and 1 for a second each, so the pose is reset three seconds after the press, when the
// pilot has had time to look ahead. The text reference is fetched again after each wait, since the
// object may have gone in the meantime.
Routine SystemPanel::Recentre() {
    for (const char* n : {"3", "2", "1"}) {
        if (Text* t = countdown.get()) t->set_text(n);
        co_await Wait::Seconds(1);
    }
    Headset::Get().RecenterPose();
    if (Text* t = countdown.get()) t->set_text("");
}
