// Pickups in single player (the local room's master decides them) and the pickup spawner.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "core/PlayerSaveState.h"
#include "flight/pool/Pool.h"
#include "flight/pickups/HealthPickup.h"
#include "flight/pickups/ItemSpawner.h"
#include "flight/pickups/MissilePickup.h"
#include "flight/pickups/SpawnPickup.h"
#include "flight/weapons/WeaponSystem.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/physics/SphereCollider.h"

using namespace plat;

namespace {

// The tests build pickups and ships from bare objects and report contacts by calling
// OnTriggerEnter themselves, so the moment and the number of contacts are exact.
class PickupTest : public test::CombatTest {
protected:
    template <class P>
    static P* MakePickup() {
        GameObject* go = GameObject::Create("Pickup");
        go->AddComponent<SphereCollider>()->set_isTrigger(true);
        return go->AddComponent<P>();
    }
    // A ship's collider on a child, as on the real hulls.
    static Collider* HullOf(Component* ship) {
        // The collider's own object carries no health or team. A pickup has to look up the
        // hierarchy from the collider to find the entity it belongs to.
        GameObject* hull = GameObject::Create("Hull");
        hull->transform()->SetParent(ship->transform(), false);
        return hull->AddComponent<SphereCollider>();
    }
    // The spawner as a scene object of the room.
    static SpawnPickup* Spawner(int maxSpawns, float first, float between, bool singlePlayer = true) {
        GameObject* go = GameObject::Create("Spawner");
        // The object stays inactive until the fields are filled in, so the spawner does not start
        // on its default limit and delays.
        go->SetActive(false);
        auto* v = go->AddComponent<NetView>();
        v->viewId = 5;
        auto* s = go->AddComponent<SpawnPickup>();
        s->pickups = {TemplateRef{"HealthPickup"}};
        s->maxSpawns = maxSpawns;
        s->delayBeforeFirstSpawn = first;
        s->delayBetweenSpawns = between;
        s->inSingleplayer = singlePlayer;
        go->SetActive(true);
        NetClient::RegisterView(v);
        return s;
    }
    // Counts the pickups in play. One parked in the pool still exists but is not found here, which
    // the pooling test relies on.
    static std::vector<HealthPickup*> Out() { return FindObjectsOfType<HealthPickup>(); }
};

TEST_F(PickupTest, AHealthPickupRestoresHalfTheFullHealthToALivingShip) {
    struct Row {
        int before, after;
    };
    // The heal is half of 100 and stops at full: 30 + 50 = 80, while 70 + 50 is cut to 100. Ships
    // at 0 or below are not brought back. In all five rows the pickup is used up, even where it
    // changed nothing.
    for (const Row& r : {Row{30, 80}, Row{70, 100}, Row{100, 100}, Row{0, 0}, Row{-5, -5}}) {
        SCOPED_TRACE(r.before);
        Health* ship = Entity("Ship", Team::Enemy);
        ship->health = r.before;
        Collider* hull = HullOf(ship);
        auto* p = MakePickup<HealthPickup>();
        // The Ref turns false once the pickup is destroyed, so the check after the next frame does
        // not have to read through a dead pointer.
        const Ref<HealthPickup> held(p);
        NextFrame();
        p->OnTriggerEnter(*hull);
        EXPECT_EQ(ship->health, r.after);
        EXPECT_TRUE(p->pickedUp);
        NextFrame();
        EXPECT_FALSE(held);  // removed
        Destroy(ship->gameObject());
    }
}

TEST_F(PickupTest, ThePlayersHealFromAPickupIsKeptForTheNextStage) {
    Health* ship = Entity("Player", Team::Player);
    ship->health = 20;
    // The save starts level with the ship, so it can match at the end only if the heal was written
    // to it as well.
    PlayerSaveState::current->health = 20;
    auto* p = MakePickup<HealthPickup>();
    NextFrame();
    p->OnTriggerEnter(*HullOf(ship));
    EXPECT_EQ(ship->health, 20 + ship->fullHealth / 2);
    EXPECT_EQ(PlayerSaveState::current->health, ship->health);
}

TEST_F(PickupTest, OnlyTheFirstContactOfAnEntityThatCanUseItCounts) {
    Health* ship = Entity("Ship", Team::Enemy);
    ship->health = 10;
    auto* p = MakePickup<HealthPickup>();
    // Neither a collider with no entity above it nor an entity without health may use the pickup
    // up; it has to stay for a ship that can.
    GameObject* rock = GameObject::Create("Rock");
    Collider* rockHull = rock->AddComponent<SphereCollider>();
    GameObject* bare = GameObject::Create("Marker");
    bare->AddComponent<Enemy>();  // an entity with nothing to heal
    NextFrame();
    p->OnTriggerEnter(*rockHull);
    p->OnTriggerEnter(*HullOf(bare->transform()));
    EXPECT_FALSE(p->pickedUp);
    Collider* hull = HullOf(ship);
    p->OnTriggerEnter(*hull);
    // The repeated contact comes in the same frame, before the pickup is removed, so it is the
    // pickedUp flag that must stop it: 10 + 50 = 60, where a second heal would give 100.
    p->OnTriggerEnter(*hull);
    EXPECT_EQ(ship->health, 60);
    EXPECT_TRUE(log.Contains("as it has already been picked up"));
}

TEST_F(PickupTest, AnAIShipCollectsAMissilePickup) {
    Health* ship = Entity("Fighter", Team::Enemy);
    auto* ws = ship->gameObject()->AddComponent<WeaponSystem>();
    Weapon* launcher = Gun(Team::Enemy, false, 1, "MissileGuided");
    launcher->transform()->SetParent(ship->transform(), false);
    auto* p = MakePickup<MissilePickup>();
    NextFrame();  // the weapon system has fitted its (empty) sets
    // The launcher is put in place after the frame in which the weapon system fits its sets, so
    // that the fitting cannot displace it.
    launcher->ammo = 1;
    launcher->maxAmmo = 4;
    ws->instantiatedSecondaryWeapon = launcher;
    p->OnTriggerEnter(*HullOf(ship));
    // One missile is added, from 1 to 2, and the launcher is not filled up to its maximum of 4.
    EXPECT_EQ(launcher->ammo, 2);
    EXPECT_TRUE(p->pickedUp);
    // A ship without a weapon system leaves it for the next.
    auto* q = MakePickup<MissilePickup>();
    Health* unarmed = Entity("Freighter", Team::Friend);
    NextFrame();
    q->OnTriggerEnter(*HullOf(unarmed));
    EXPECT_FALSE(q->pickedUp);
}

TEST_F(PickupTest, ASpawnerKeepsOneOutAndMakesOneMoreThanItsLimit) {
    // The first pickup is due at 0.1 s and the second at 1.1 s. The spawner then goes round once
    // more at 2.1 s, to take the second one away.
    SpawnPickup* s = Spawner(1, 0.1f, 1);
    Seconds(0.05f);
    EXPECT_TRUE(Out().empty());
    Seconds(0.1f);
    ASSERT_EQ(Out().size(), 1u);
    const Vector3 firstAt = Out()[0]->transform()->position();
    Seconds(1);  // 1.15 s: the first removed, the second placed (the same pooled object, elsewhere)
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_NE(Out()[0]->transform()->position(), firstAt);
    Seconds(1);  // 2.15 s: the second removed, the limit reached
    EXPECT_TRUE(Out().empty());
    Seconds(3);
    EXPECT_TRUE(Out().empty());
    // The counter stops at the limit plus one, here 1 + 1.
    EXPECT_EQ(s->spawnCounter, 2);

    SpawnPickup* two = Spawner(2, 0, 0.5f);
    // Pickups at 0, 0.5 and 1 s make three for a limit of 2, and the rest of the 3 s adds none.
    Seconds(3);
    EXPECT_EQ(two->spawnCounter, 3);
    SpawnPickup* endless = Spawner(0, 0, 0.5f);
    // A limit of 0 means no limit: one pickup every 0.5 s from 0 to 5 s makes eleven.
    Seconds(5.1f);
    EXPECT_EQ(endless->spawnCounter, 11);
}

// In single player the spawner's pickups come from the pool: the one taken, removed and handed
// out again is the same object, collectable again, and no spawn makes a new one.
TEST_F(PickupTest, ASinglePlayerSpawnerReusesItsPooledPickup) {
    MultiplayerSceneManager::inMultiplayer = false;
    Health* ship = Entity("Ship", Team::Enemy);
    Collider* hull = HullOf(ship);
    SpawnPickup* s = Spawner(0, 0.1f, 1);
    Seconds(0.15f);
    ASSERT_EQ(Out().size(), 1u);
    const Ref<HealthPickup> first = Out()[0];
    EXPECT_TRUE(Pool::Instance->Holds(first->gameObject()));
    ship->health = 10;
    first->OnTriggerEnter(*hull);
    EXPECT_EQ(ship->health, 60);
    EXPECT_TRUE(first);  // parked in the pool, not destroyed
    EXPECT_TRUE(Out().empty());
    // The size of the pool is noted after the first spawn, so a later spawn that made a new object
    // would show as a difference at the end.
    const size_t made = Pool::Instance->allObjects.at("HealthPickup").instances.size();
    // Spawns fall at 1.1, 2.1 and 3.1 s and the checks 0.05 s after each. With the first at 0.1 s
    // that makes the counter's 4.
    for (int i = 0; i < 3; ++i) {
        Seconds(1);
        ASSERT_EQ(Out().size(), 1u);
        EXPECT_EQ(Out()[0], first.get());
        EXPECT_FALSE(first->pickedUp);
    }
    ship->health = 10;
    // The flag being cleared is not enough: the reused pickup must really heal again.
    first->OnTriggerEnter(*hull);
    EXPECT_EQ(ship->health, 60);
    EXPECT_EQ(Pool::Instance->allObjects.at("HealthPickup").instances.size(), made);
    EXPECT_EQ(s->spawnCounter, 4);
    EXPECT_FALSE(log.Contains("instantiating"));
}

TEST_F(PickupTest, ASpawnerPlacesInFreeSpaceAndStillPlacesWhenThereIsNone) {
    CachedRandom* random = CachedRandom::instance;
    // Something within 100 of the first two points tried: the third is used.
    random->onSpheres.ResetNext();
    for (int i = 0; i < 2; ++i) {
        GameObject* rock = GameObject::Create("Rock");
        // The rocks sit exactly on the first two candidates, worked out as the spawner does it:
        // list entry times 1000.
        rock->transform()->set_position(random->onSpheres.array[size_t(i)] * 1000);
        rock->AddComponent<SphereCollider>()->set_radius(20);
    }
    SpawnPickup* s = Spawner(0, 0, 100);
    // Switched off so that the spawner's own first spawn draws no points from the list while
    // PickPosition is called by hand.
    s->gameObject()->SetActive(false);
    NextFrame();
    // The list is rewound again right before the call, because anything that drew from it since
    // would shift the index expected below.
    random->onSpheres.ResetNext();
    EXPECT_EQ(s->PickPosition(), random->onSpheres.array[2] * 1000);
    // Everything crowded: the eleventh point, untested.
    GameObject* cloud = GameObject::Create("Cloud");
    // A sphere of radius 2000 around the origin covers the candidate points, which lie 1000 out,
    // so no try can succeed.
    cloud->AddComponent<SphereCollider>()->set_radius(2000);
    NextFrame();
    random->onSpheres.ResetNext();
    // Ten tries, entries 0 to 9, fail; entry 10 is then taken as it is.
    EXPECT_EQ(s->PickPosition(), random->onSpheres.array[10] * 1000);
    // Switched on again while space is still crowded: the spawner must place its pickup all the
    // same and not wait for room.
    s->gameObject()->SetActive(true);
    Frames(2);
    ASSERT_EQ(Out().size(), 1u);
}

TEST_F(PickupTest, ASpawnerNotForThisModeRemovesItself) {
    MultiplayerSceneManager::inMultiplayer = false;
    // The two spawners differ in their single player flag alone. The Ref to the unwanted one turns
    // false when it has destroyed itself.
    Ref<SpawnPickup> off = Spawner(0, 0, 1, false);
    Ref<SpawnPickup> on = Spawner(0, 0, 1, true);
    Frames(2);
    EXPECT_FALSE(off);
    EXPECT_TRUE(on);
}

TEST_F(PickupTest, AnItemSpawnerFillsEachPointAtOnceOrOnePerFrame) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate);
        std::vector<GameObject*> points;
        GameObject* go = GameObject::Create("Items");
        // The points have to be in place before activation, because in immediate mode the spawner
        // fills them during the SetActive call itself.
        go->SetActive(false);
        auto* spawner = go->AddComponent<ItemSpawner>();
        spawner->templ = TemplateRef{"HealthPickup"};
        spawner->immediate = immediate;
        for (int i = 0; i < 3; ++i) {
            GameObject* p = GameObject::Create("Point");
            p->transform()->SetPositionAndRotation({float(i) * 50, 0, 0}, Quaternion::Euler(0, 90, 0));
            spawner->spawnPoints.push_back(p);
            points.push_back(p);
        }
        go->SetActive(true);
        // Items become children of their point, so counting the points' children counts the items
        // placed.
        auto placed = [&] {
            int n = 0;
            for (GameObject* p : points) n += p->transform()->childCount();
            return n;
        };
        // No frame has run since activation: the immediate spawner is already done, the other has
        // not begun. The latter places one item in the first frame and has all three by the
        // fourth.
        EXPECT_EQ(placed(), immediate ? 3 : 0);
        Frames(1);
        EXPECT_EQ(placed(), immediate ? 3 : 1);
        Frames(3);
        ASSERT_EQ(placed(), 3);
        for (GameObject* p : points) {
            Transform* item = p->transform()->GetChild(0);
            EXPECT_EQ(item->position(), p->transform()->position());
            EXPECT_NEAR(Quaternion::Angle(item->rotation(), p->transform()->rotation()), 0, 1e-3f);
            // The points are not children of the spawner, so they are destroyed on their own, and
            // their items go with them.
            Destroy(p);
        }
        Destroy(go);
        NextFrame();
    }
}

}  // namespace
