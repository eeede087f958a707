/*
 * Watches for a request to leave and turns it into one of three exits. Update runs a small state
 * machine: returningToMenu marks a hold in progress, returnToMenuStartTime its beginning, and
 * loadingMenu ends the watching once an exit was requested. ReturnToMenu then picks the route for
 * single player, for a match with a ship, or for a match without one.
 */
#include "flight/ExitByButtonPress.h"

#include "core/Config.h"
#include "core/GameFlow.h"
#include "core/GameMode.h"
#include "core/HandTracking.h"
#include "core/MultiplayerUtils.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"

void ExitByButtonPress::SetFill(float f) {
    if (plat::Image* img = menuTimer.get()) img->set_fillAmount(f);
}

void ExitByButtonPress::Update() {
    if (loadingMenu) return;
    if (HandTracking::StartGestureDown()) {
        SetFill(0);
        ReturnToMenu();
        return;
    }
    // Letting go early drops the hold, so the next press times a full second again. The fill is
    // cleared once, on the frame of the release.
    if (!Config::GetKey(ShipControl::Menu)) {
        if (returningToMenu) {
            returningToMenu = false;
            SetFill(0);
        }
        return;
    }
    plat::Scene* scene = plat::SceneManager::GetActiveScene();
    if (scene && (scene->name() == Config::menuScene || scene->name() == Config::introScene)) return;
    // The first frame of a press only records the time.
    if (!returningToMenu) {
        returningToMenu = true;
        returnToMenuStartTime = plat::Time::time;
        return;
    }
    // Since menuDelay is 1, the seconds held serve directly as the fill: 0.4 s gives 0.4. Another
    // delay would need a division here.
    double held = plat::Time::time - returnToMenuStartTime;
    if (held < menuDelay) {
        SetFill(float(held));
        return;
    }
    SetFill(1);
    ReturnToMenu();
}

void ExitByButtonPress::ReturnToMenu() {
    // Set before a route is chosen, so Update returns at its first line from now on and the exit
    // is not requested again.
    loadingMenu = true;
    if (!GameMode::inMultiplayer) {
        GameFlow::ReturnToMenu();
        return;
    }
    if (Health* health = GetComponent<Health>()) {
        // The match's own death and respawn flow takes it from here.
        Enemy* pilot = GetComponentInParent<Enemy>();
        // The pilot's own netId goes in as the source of the damage, or 0 when no Enemy is found.
        health->OnDamage(99999, Team::Player, pilot ? pilot->netId : 0);
        return;
    }
    MultiplayerUtils::ReturnToMenu();
}

void ExitByButtonPress::Register(plat::TypeRegistry& types) {
    plat::Register<ExitByButtonPress>(types, [](plat::TypeBuilder<ExitByButtonPress>& t) {
        t.Field("menuTimer", &ExitByButtonPress::menuTimer);
    });
}
