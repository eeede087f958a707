// A fight between two peers: peer 0's ship shoots down peer 1's. The shooter's peer applies
// every hit; the target's owner sees the same shots replayed, applies none of them, and takes
// each new value, so both peers agree on the target's health throughout.
#include <gtest/gtest.h>

#include "CombatPeers.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/ShipData.h"

using namespace plat;

namespace {

class CombatNetE2ETest : public test::CombatPeers {};

TEST_F(CombatNetE2ETest, TheShootersPeerAppliesTheHitsAndBothAgree) {
    for (int p = 0; p < 2; ++p) On(p, [] { MultiplayerSceneManager::inMultiplayer = true; });
    auto spawn = [&](int peer, Vector3 at) {
        int id = On(peer, [&] {
            return NetClient::Instantiate(
                       "Gunship", at, Quaternion::identity(), 0,
                       ShipData::PlayerShip(Weapon::Type::AutoCannon, Weapon::Type::KineticLance))
                ->GetComponent<NetView>()
                ->viewId;
        });
        Pump(0.1);
        return id;
    };
    const int shooter = spawn(0, {0, 0, 0});
    const int target = spawn(1, {0, 0, 150});
    Health* here = Find<Health>(0, target);
    Health* owners = Find<Health>(1, target);
    ASSERT_TRUE(here && owners);
    WeaponSystem* guns = Find<WeaponSystem>(0, shooter);
    ASSERT_NE(guns->GetPrimary(), nullptr);

    int disagreements = 0;
    float t = 0;
    while (here->isAlive() && t < 20) {
        On(0, [&] { guns->FirePrimary(false); });
        Pump(0.05);
        t += 0.05f;
        if (here->health != owners->health) ++disagreements;  // in flight for one frame at most
    }
    Pump(0.1);
    ASSERT_FALSE(here->isAlive()) << here->health;
    EXPECT_EQ(owners->health, here->health);
    EXPECT_FALSE(owners->isAlive());
    EXPECT_LE(disagreements, int(t / 0.05f) / 2);
    // Only the shooter's peer counted the damage; the owner only took the values.
    EXPECT_EQ(here->damagePerTeam[size_t(Team::Enemy)], 100 - here->health);
    EXPECT_EQ(owners->damagePerTeam[size_t(Team::Enemy)], 0);
    EXPECT_EQ(Find<Health>(0, shooter)->health, 100);
}

}  // namespace
