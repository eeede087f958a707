// Shots, pickups and lock notices between the peers of a match; each acts only on a call from
// the peer entitled to send it.
#include <gtest/gtest.h>

#include "CombatPeers.h"
#include "core/PlayerSaveState.h"
#include "core/MultiplayerCalls.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/ShipData.h"

using namespace plat;

namespace {

class WeaponNetTest : public test::CombatPeers {
protected:
    using T = Weapon::Type;
    int SpawnGunship(int peer, T primary = T::AutoCannon, T secondary = T::KineticLance) {
        int id = On(peer, [&] {
            GameObject* go = NetClient::Instantiate("Gunship", {}, Quaternion::identity(), 0,
                                                    ShipData::PlayerShip(primary, secondary));
            return go->GetComponent<NetView>()->viewId;
        });
        Pump(0.1);
        return id;
    }
    // Replaces the primary set on a peer's copy with one gun of three muzzles.
    Weapon* TripleGun(int peer, int ship) {
        return On(peer, [&] {
            auto* ws = NetClient::FindView(ship)->GetComponent<WeaponSystem>();
            GameObject* go = GameObject::Create("Triple");
            go->transform()->SetParent(ws->transform(), false);
            auto* w = go->AddComponent<Weapon>();
            w->team = Team::Enemy;
            w->projectile = TemplateRef{"Bullet"};
            w->projectileSpeed = 100;
            for (int i = 0; i < 3; ++i) {
                GameObject* e = GameObject::Create("Muzzle");
                e->transform()->SetParent(go->transform(), false);
                w->projectileEmitters.push_back(e);
            }
            ws->hardPoint1weapons = {w};
            ws->instantiatedPrimaryWeapon = w;
            return w;
        });
    }
    size_t Flying(int peer) {
        return On(peer, [] { return ProjectileUpdater::instance->Count(); });
    }
};

TEST_F(WeaponNetTest, ACopyFitsTheWeaponsItsOwnerWroteNotThisPeersPreferences) {
    On(1, [] { PlayerSaveState::primaryWeaponPreferred = Weapon::Type::FlakGun; });
    const int ship = SpawnGunship(0, T::PlasmaBlaster, T::KineticLance);
    Pump(0.1);
    auto* copy = Find<WeaponSystem>(1, ship);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetPrimary(), nullptr);
    EXPECT_EQ(copy->GetPrimary()->type, T::PlasmaBlaster);
    EXPECT_EQ(copy->GetSecondary()->type, T::KineticLance);
    EXPECT_EQ(Find<WeaponSystem>(0, ship)->GetPrimary()->type, T::AutoCannon);  // the owner's own default

    // Types a peer wrote that name no weapon kind: the copy keeps the template's weapons.
    const int forged = SpawnGunship(0, T(-3), T(99));
    auto* odd = Find<WeaponSystem>(1, forged);
    ASSERT_TRUE(odd && odd->GetPrimary() && odd->GetSecondary());
    EXPECT_EQ(odd->GetPrimary()->type, T::AutoCannon);
    EXPECT_EQ(odd->GetSecondary()->type, Find<WeaponSystem>(0, forged)->GetSecondary()->type);
}

TEST_F(WeaponNetTest, EachMuzzleIsReplayedOnTheOtherPeersOnlyInAMatchAndOnlyFromTheOwner) {
    const int ship = SpawnGunship(0);
    Pump(0.1);
    TripleGun(0, ship);
    TripleGun(1, ship);
    Pump(0.1);
    for (bool match : {false, true}) {
        SCOPED_TRACE(match);
        for (int p = 0; p < 2; ++p) On(p, [&] { MultiplayerSceneManager::inMultiplayer = match; });
        Pump(1.5);  // ready again
        const size_t before = Flying(1), here = Flying(0);
        On(0, [&] { Find<WeaponSystem>(0, ship)->FirePrimary(false); });
        EXPECT_EQ(Flying(0) - here, 3u);
        Pump(0.1);
        EXPECT_EQ(Flying(1) - before, match ? 3u : 0u);
    }
    // Peer 1 replays a "shot" of peer 0's ship on peer 0: dropped.
    const size_t at0 = Flying(0);
    On(1, [&] {
        MultiplayerCalls::Send(
            NetClient::FindView(ship), "RemoteFire",
            {true, Vector3{}, Quaternion::identity(), Vector3{1, 1, 1}, 100.0f, Vector3{}, -1});
    });
    Pump(0.1);
    EXPECT_EQ(Flying(0), at0);
    EXPECT_TRUE(log.Contains("\"RemoteFire\" from actor"));
}

TEST_F(WeaponNetTest, AMissilePickupIsAppliedOnTheOwnersPeerWhenTheMasterSendsIt) {
    const int theirs = SpawnGunship(1);  // owned by peer 1
    const int mine = SpawnGunship(0);
    Pump(0.1);
    Weapon* lance = Find<WeaponSystem>(1, theirs)->GetSecondary();
    ASSERT_NE(lance, nullptr);
    On(1, [&] { lance->Fire(false); });
    const int spent = lance->ammo;
    On(0, [&] { Find<WeaponSystem>(0, theirs)->OnMissilePickup(); });  // the master's copy
    Pump(0.1);
    EXPECT_EQ(lance->ammo, spent + 1);

    Weapon* masters = Find<WeaponSystem>(0, mine)->GetSecondary();
    On(0, [&] { masters->Fire(false); });
    const int left = masters->ammo;
    On(1, [&] { Find<WeaponSystem>(1, mine)->OnMissilePickup(); });  // not the master's to decide
    Pump(0.1);
    EXPECT_EQ(masters->ammo, left);
}

TEST_F(WeaponNetTest, AProjectileTakesOnlyAViewIdOfItsShootersRangeThatNothingHolds) {
    const int ship = SpawnGunship(0);
    const int a0 = Actor(0), a1 = Actor(1);
    On(1, [&] {
        NetView* p = GameObject::Create("Missile")->AddComponent<NetView>();
        const int free0 = a0 * RoomServer::kViewsPerActor + 77;
        EXPECT_FALSE(NetClient::ClaimViewId(p, ship, a0));  // the ship holds it
        EXPECT_FALSE(NetClient::ClaimViewId(p, a1 * RoomServer::kViewsPerActor + 77, a0));  // not a0's
        EXPECT_FALSE(NetClient::ClaimViewId(p, 5, a0));                                     // the room's
        EXPECT_TRUE(NetClient::ClaimViewId(p, free0, a0));
        EXPECT_EQ(NetClient::FindView(free0), p);
        EXPECT_EQ(p->ownerActor(), a0);
        NetClient::ReleaseViewId(p);
        EXPECT_EQ(NetClient::FindView(free0), nullptr);
        EXPECT_EQ(p->viewId, 0);
    });
}

TEST_F(WeaponNetTest, ALockOnACopyWarnsTheOwner) {
    const int ship = SpawnGunship(0);
    Pump(3.2);  // the owner's checks have started
    auto* warning = Find<MissileLockWarning>(0, ship);
    On(1, [&] { Find<MissileLockWarning>(1, ship)->NotifyTargetted(); });
    Pump(0.4);
    EXPECT_TRUE(warning->warningDisplay->activeSelf());
    EXPECT_FALSE(Find<MissileLockWarning>(1, ship)->warningDisplay->activeSelf());  // copies do not check
    Pump(2.5);
    EXPECT_FALSE(warning->warningDisplay->activeSelf());
}

TEST_F(WeaponNetTest, AHeldLockWarnsThePilotInAMatchUntilTwoSecondsAfterItEnds) {
    const int prey = SpawnGunship(1);
    // Peer 0's own ship as its player flies it: only that ship repeats its lock notices.
    const int hunter = On(0, [&] {
        GameObject* go = NetClient::Instantiate("Gunship", {0, 0, -300}, Quaternion::identity(), 0,
                                                ShipData::PlayerShip(T::AutoCannon, T::KineticLance));
        go->GetComponent<Enemy>()->team = Team::Player;
        return go->GetComponent<NetView>()->viewId;
    });
    Pump(3.2);  // fitted, and the prey's owner checks its warning
    auto* ws = Find<WeaponSystem>(0, hunter);
    GameObject* display = Find<MissileLockWarning>(1, prey)->warningDisplay.get();
    GameObject* preyHere = On(0, [&] { return NetClient::FindView(prey)->gameObject(); });

    // Out of a match a lock warns nobody.
    On(0, [&] { ws->target = preyHere; });
    Pump(1);
    EXPECT_FALSE(display->activeSelf());

    for (int p = 0; p < 2; ++p) On(p, [] { MultiplayerSceneManager::inMultiplayer = true; });
    Pump(0.55);  // a notice within a quarter second, and a check a quarter second later
    EXPECT_TRUE(display->activeSelf());
    Pump(3);  // held: the notices keep it up
    EXPECT_TRUE(display->activeSelf());
    On(0, [&] { ws->target = nullptr; });
    // The last notice went out at most a quarter second before the lock ended.
    Pump(1.7);
    EXPECT_TRUE(display->activeSelf());
    Pump(0.65);
    EXPECT_FALSE(display->activeSelf());
}

}  // namespace
