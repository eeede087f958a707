// A seeker missile between two peers: the owner flies it and deals its splash; the other peer
// shows a copy that follows the owner's stream and goes when the owner's missile goes.
#include <gtest/gtest.h>

#include "CombatPeers.h"
#include "flight/projectiles/HomingMissile.h"
#include "core/MultiplayerCalls.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/ShipData.h"

using namespace plat;

namespace {

class MissileNetTest : public test::CombatPeers {
protected:
    MissileNetTest() {
        for (int p = 0; p < 2; ++p) On(p, [] { MultiplayerSceneManager::inMultiplayer = true; });
        shooter = SpawnShip(0, {0, 0, 0});
        target = SpawnShip(1, {0, 0, 400});
        for (int p = 0; p < 2; ++p) Launcher(p, shooter);
        Pump(0.1);
    }
    int SpawnShip(int peer, Vector3 at) {
        int id = On(peer, [&] {
            return NetClient::Instantiate("Gunship", at, Quaternion::identity(), 0,
                                          ShipData::PlayerShip(Weapon::Type::AutoCannon, Weapon::Type::KineticLance))
                ->GetComponent<NetView>()
                ->viewId;
        });
        Pump(0.1);
        return id;
    }
    // The seeker launcher on the ship's secondary set, on a peer's copy of it.
    void Launcher(int peer, int ship) {
        On(peer, [&] {
            auto* ws = NetClient::FindView(ship)->GetComponent<WeaponSystem>();
            GameObject* go = Instantiate("SeekerLauncher", ws->transform());
            auto* w = go->GetComponent<Weapon>();
            w->team = Team::Enemy;
            ws->hardPoint2weapons = {w};
            ws->instantiatedSecondaryWeapon = w;
        });
    }
    HomingMissile* Live(int peer) {
        return On(peer, [] { return FindObjectOfType<HomingMissile>(); });
    }
    void Fire() {
        On(0, [&] {
            auto* ws = Find<WeaponSystem>(0, shooter);
            ws->target = NetClient::FindView(target)->gameObject();
            ws->GetSecondary()->Fire(false);
        });
    }
    int shooter = 0, target = 0;
};

TEST_F(MissileNetTest, TheOwnerFliesTheMissileAndItsCopyGoesWithIt) {
    Fire();
    Pump(0.05);
    HomingMissile* mine = Live(0);
    HomingMissile* copy = Live(1);
    ASSERT_TRUE(mine && copy);
    const int id = On(0, [&] { return mine->GetComponent<NetView>()->viewId; });
    EXPECT_NE(id, 0);
    EXPECT_EQ(On(1, [&] { return copy->GetComponent<NetView>()->viewId; }), id);
    EXPECT_EQ(mine->missileType, HomingMissile::MissileType::Guided);
    Pump(0.5);
    // The copy is where the owner's stream put it, not where it would have flown by itself.
    const float apart = On(1, [&] { return copy->transform()->position().z; }) -
                        On(0, [&] { return mine->transform()->position().z; });
    EXPECT_NEAR(apart, 0, 250 * 0.15f);
    EXPECT_GT(On(1, [&] { return copy->transform()->position().z; }), 100);

    double t = 0;
    while (On(0, [&] { return mine->live(); }) && t < 4) {
        Pump(0.05);
        t += 0.05;
    }
    EXPECT_FALSE(mine->live());
    Pump(0.1);
    EXPECT_FALSE(copy->live());  // well before the weapon's own 6 s recycle
    Health* here = Find<Health>(0, target);
    Health* owners = Find<Health>(1, target);
    EXPECT_LT(here->health, 100);
    EXPECT_GT(here->health, 50);  // within 30 of the centre: about 32 of 50
    EXPECT_EQ(owners->health, here->health);
    EXPECT_EQ(owners->damagePerTeam[size_t(Team::Enemy)], 0);  // the copy dealt nothing itself
    EXPECT_EQ(On(0, [&] { return NetClient::FindView(id); }), nullptr);  // its id given back
}

TEST_F(MissileNetTest, OnlyTheOwnerRemovesTheCopies) {
    Fire();
    Pump(0.05);
    HomingMissile* mine = Live(0);
    HomingMissile* copy = Live(1);
    ASSERT_TRUE(mine && copy);
    // Peer 1 tells the owner's missile to go: refused, it flies on.
    On(1, [&] { MultiplayerCalls::Send(copy->GetComponent<NetView>(), "RemoveRemoteMissile", {}); });
    Pump(0.1);
    EXPECT_TRUE(mine->live());
    EXPECT_TRUE(log.Contains("\"RemoveRemoteMissile\" from actor"));
    // A contact on the copy neither removes it nor deals damage there.
    On(1, [&] { copy->OnImpact(); });
    EXPECT_TRUE(copy->live());
}

}  // namespace
