/*
 * Sets one active state on a list of objects, which for the player's radar is first refilled from
 * the current ship's blinker.
 */
#include "cockpit/pointer/DisableOtherWhenEnabled.h"

#include "flight/PlayerSingleton.h"
#include "flight/RandomBlinker.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void DisableOtherWhenEnabled::SetOthers(bool active) {
    // Without a blinker the list is emptied, so lights remembered from an earlier call are not
    // switched.
    if (playerRadar) {
        // The player ship may have changed since the last time.
        const RandomBlinker* blinker = PlayerSingleton::radarBlinker.get().get();
        if (blinker)
            others = blinker->blinkObjects;
        else
            others.clear();
    }
    // Entries whose object no longer exists are skipped.
    for (const Ref<GameObject>& o : others)
        if (GameObject* go = o.get()) go->SetActive(active);
}

void DisableOtherWhenEnabled::Register(plat::TypeRegistry& types) {
    plat::Register<DisableOtherWhenEnabled>(types, [](TypeBuilder<DisableOtherWhenEnabled>& t) {
        t.Field("others", &DisableOtherWhenEnabled::others);
        t.Field("playerRadar", &DisableOtherWhenEnabled::playerRadar);
    });
}
