#pragma once
// A started single-player game for combat tests, with a stand-in for the mission registry that
// records the combat events, and small builders of entities and weapons.
#include <utility>
#include <vector>

#include "core/CachedRandom.h"
#include "core/Config.h"
#include "flight/pool/Pool.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/weapons/ProjectileUpdater.h"
#include "flight/weapons/Weapon.h"
#include "missions/Missions.h"
#include "platform/engine/Essentials.h"
#include "support/StartupFixture.h"

namespace test {

class RecordingMissions : public Missions {
public:
    std::vector<std::pair<Enemy*, Team>> killed;
    std::vector<Enemy*> friendDamaged;
    std::vector<Weapon*> outOfAmmo;
    void OnFriendDamaged(Enemy* e) override { friendDamaged.push_back(e); }
    void OnEnemyKilled(Enemy* e, Team byTeam) override { killed.emplace_back(e, byTeam); }
    void OnOutOfAmmo(Weapon* w) override { outOfAmmo.push_back(w); }
};

class CombatTest : public StartupTest {
protected:
    CombatTest() {
        Config::Init();
        Missions::instance = &missions;
        MakeServices();
    }
    // The pool, the projectile updater and the random tables a fight needs.
    static void MakeServices() {
        plat::GameObject* s = plat::GameObject::Create("Services");
        s->AddComponent<CachedRandom>()->Generate();
        s->AddComponent<Pool>();
        s->AddComponent<ProjectileUpdater>();
    }
    // A gun with `emitters` muzzles firing `projectile`; it starts on the next frame.
    static Weapon* Gun(Team team, bool primary = true, int emitters = 1, const char* projectile = "Bullet") {
        return Gun<Weapon>(team, primary, emitters, projectile);
    }
    template <class W>
    static W* Gun(Team team, bool primary, int emitters, const char* projectile) {
        plat::GameObject* go = plat::GameObject::Create("Gun");
        auto* w = go->AddComponent<W>();
        w->team = team;
        w->primary = primary;
        w->projectile = plat::TemplateRef{projectile};
        w->projectileSpeed = 100;
        w->projectileRange = 1000;
        w->projectileLifetime = 10;  // Awake computed it from the defaults
        for (int i = 0; i < emitters; ++i) {
            plat::GameObject* e = plat::GameObject::Create("Muzzle");
            e->transform()->SetParent(go->transform(), false);
            e->transform()->set_localPosition({float(i), 0, 1});
            w->projectileEmitters.push_back(e);
        }
        return w;
    }
    static size_t Flying() { return ProjectileUpdater::instance->Count(); }
    ~CombatTest() override { Missions::instance = nullptr; }

    // An entity of a side with full health `full`; the Enemy comes first so Health sees its side.
    static Health* Entity(const char* name, Team team, int full = 100) {
        plat::GameObject* go = plat::GameObject::Create(name);
        go->AddComponent<Enemy>()->team = team;
        auto* h = go->AddComponent<Health>();
        h->fullHealth = h->health = full;
        return h;
    }

    RecordingMissions missions;
};

}  // namespace test
