#pragma once
// A started single-player game for combat tests, with a stand-in for the mission registry that
// records the combat events, and small builders of entities and weapons.
#include <utility>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/Health.h"
#include "flight/Weapon.h"
#include "missions/Missions.h"
#include "platform/engine/Engine.h"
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
    }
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
