/*
 * Decides once, at Awake, whether a ship starts with its second weapon: the current mission gives
 * an index, the table turns it into a chance, and one random draw settles it. A negative chance
 * means "does not apply" throughout.
 */
#include "ai/EnemyWeaponChoice.h"

#include <algorithm>

#include "core/CurrentMission.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

void EnemyWeaponChoice::Register(plat::TypeRegistry& types) {
    plat::Register<EnemyWeaponChoice>(types, [](plat::TypeBuilder<EnemyWeaponChoice>& t) {
        t.Field("chanceTable", &EnemyWeaponChoice::chanceTable);
    });
}

float EnemyWeaponChoice::ChanceFor(int index) const {
    // With the default table of 13 entries, campaign number 6 gives index 5 and a chance of 0.1,
    // while index 40 is held to 12 and gives 0.5.
    if (index < 0 || chanceTable.empty()) return -1;
    // Survival stages run far past the table: they all get its last chance.
    const size_t i = std::min(static_cast<size_t>(index), chanceTable.size() - 1);
    return chanceTable[i];
}

int EnemyWeaponChoice::CurrentIndex() {
    const std::optional<MissionFacts> m = CurrentMission::Get();
    if (!m) return -1;
    if (*m->title == "Survival") return m->stageId;
    return m->campaignNum - 1;
}

void EnemyWeaponChoice::Awake() {
    float chance = -1;
    WeaponSystem* ws = GetComponent<WeaponSystem>();
    // The choice needs exactly two weapons, the second of them a primary one.
    if (ws && ws->availableWeapons.size() == 2) {
        const Weapon* second = ws->AvailableWeapon(1);
        if (second && second->primary) chance = ChanceFor(CurrentIndex());
    }
    if (chance < 0) {
        plat::Destroy(this);
        return;
    }
    // A chance of 0 or more is only set where ws was found, so ws cannot be null here.
    if (plat::Random::value() < chance) ws->primaryWeaponIndex = 1;
}
