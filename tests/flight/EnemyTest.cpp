/*
 * Checks how entities enter and leave two static registries, the enemy list and the map keyed by
 * id, and what the static queries read from them. The fixture builds an entity in code, and the
 * tests then step the world, because registration happens when the component starts and not when
 * it is added. Later cases follow a ship from a trigger volume through the mission registry to the
 * listener on the current stage, and check the radius worked out at start and the display names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "flight/Enemy.h"
#include "flight/LocationTrigger.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class EnemyTest : public test::WorldTest {
protected:
    // The fields are set after AddComponent but before the next frame, so the start code already
    // sees team, type and id. Callers must step a frame before they expect the entity in a
    // registry.
    Enemy* Make(const char* name, Team team, EnemyType type, Vector3 pos, int id = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        Enemy* e = go->AddComponent<Enemy>();
        e->team = team;
        e->enemyType = type;
        e->id = id;
        return e;
    }
    // Compares addresses and never dereferences e, so the answer depends on the list alone and not
    // on the state of the entity.
    static bool Listed(const Enemy* e) {
        for (auto& r : Enemy::AllEnemies())
            if (r.get() == e) return true;
        return false;
    }
};

TEST_F(EnemyTest, QueriesCountOnlyLiveActiveEntities) {
    Enemy* near = Make("near", Team::Enemy, EnemyType::Drone, {10, 0, 0});
    Enemy* far = Make("far", Team::Enemy, EnemyType::Bomber, {0, 0, 40});
    Enemy* hidden = Make("hidden", Team::Enemy, EnemyType::Drone, {2, 0, 0});
    Make("friend", Team::Friend, EnemyType::Drone, {1, 0, 0});
    EXPECT_FALSE(Listed(near));  // entered when it starts, not at creation
    Frames(1);
    hidden->gameObject()->SetActive(false);
    const Vector3 origin{};

    EXPECT_EQ(Enemy::CountOf(Team::Enemy), 2);
    EXPECT_EQ(Enemy::CountOf(Team::Friend), 1);
    EXPECT_TRUE(Enemy::AnyOfTeam(Team::Enemy));
    EXPECT_FALSE(Enemy::AnyOfTeam(Team::Neutral));
    // The hidden drone at distance 2 would win if inactive entities counted; without it the
    // nearest is at 10, and ignoring that one leaves the bomber at 40.
    EXPECT_FLOAT_EQ(Enemy::RangeToNearest(origin, Team::Enemy, nullptr), 10.0f);
    EXPECT_FLOAT_EQ(Enemy::RangeToNearest(origin, Team::Enemy, near), 40.0f);
    // Infinity is the answer for no match, so a caller can compare ranges without a separate test
    // for an empty side.
    EXPECT_TRUE(std::isinf(Enemy::RangeToNearest(origin, Team::Neutral, nullptr)));
    EXPECT_EQ(Enemy::GetNearestOfType(origin, EnemyType::Drone)->gameObject()->name(), "friend");  // any side
    EXPECT_EQ(Enemy::GetNearestOfType(origin, EnemyType::Bomber), far);
    EXPECT_EQ(Enemy::GetNearestOfType(origin, EnemyType::Turret), nullptr);
    EXPECT_TRUE(Listed(hidden));  // still registered while hidden

    // No frame is stepped here: the queries look at the active state when called, so the drone
    // counts again at once and the nearest range drops from 10 to 2.
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(Enemy::CountOf(Team::Enemy), 3);
    EXPECT_FLOAT_EQ(Enemy::RangeToNearest(origin, Team::Enemy, nullptr), 2.0f);

    // Only the ignored one left of its side: none.
    hidden->OnKilled();
    far->OnKilled();
    EXPECT_TRUE(std::isinf(Enemy::RangeToNearest(origin, Team::Enemy, near)));
    EXPECT_FALSE(Listed(hidden));

    // Destroyed: gone from the list.
    DestroyImmediate(near->gameObject());
    // No frame is needed after DestroyImmediate. Two entities were killed and one destroyed, which
    // leaves the friend as the single list entry.
    EXPECT_EQ(Enemy::CountOf(Team::Enemy), 0);
    EXPECT_EQ(Enemy::AllEnemies().size(), 1u);
}

TEST_F(EnemyTest, AKilledEntityLeavesTheListButKeepsItsIdUntilDestroyed) {
    Enemy* e = Make("frigate", Team::Enemy, EnemyType::Frigate, {}, 7);
    Frames(1);
    e->OnKilled();
    EXPECT_FALSE(Listed(e));
    // The list and the id map have different lifetimes: a kill clears the list entry, while the id
    // can still be looked up until the object is destroyed.
    EXPECT_EQ(Enemy::uniqueEnemies->at(7).get(), e);
    Destroy(e->gameObject());
    Frames(1);
    EXPECT_EQ(Enemy::uniqueEnemies->count(7), 0u);
    // Leaving the list at the kill and the map at destruction must not be reported as an error.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

TEST_F(EnemyTest, ADuplicateIdReplacesTheOlderEntryAndItsDestructionLeavesTheNewer) {
    Enemy* first = Make("Alpha", Team::Enemy, EnemyType::Light, {}, 3);
    Frames(1);
    // Started a frame after the first, so it is clear which of the two is the newer holder of id
    // 3.
    Enemy* second = Make("Beta", Team::Enemy, EnemyType::Light, {}, 3);
    Frames(1);
    EXPECT_TRUE(
        log.Contains("Created enemy Beta with ID 3 but this ID is already being used by enemy Alpha"));
    EXPECT_EQ(Enemy::uniqueEnemies->at(3).get(), second);

    Destroy(first->gameObject());
    Frames(1);
    EXPECT_TRUE(
        log.Contains("When destroying enemy Alpha with ID 3 found it wasn't the enemy in the static map. "
                     "That enemy was Beta"));
    // Destruction may erase the map entry only if it still points at the dying entity; otherwise
    // the older ship would take the newer one's id with it.
    EXPECT_EQ(Enemy::uniqueEnemies->at(3).get(), second);

    Destroy(second->gameObject());
    Frames(1);
    EXPECT_EQ(Enemy::uniqueEnemies->count(3), 0u);
}

TEST_F(EnemyTest, AnUnknownTypeIsLoggedAndStillRegistered) {
    Enemy* e = Make("Mystery", Team::Neutral, EnemyType::Unknown, {}, 9);
    Frames(1);
    EXPECT_TRUE(log.Contains("Starting unknown enemy type with enemy Mystery ID 9"));
    EXPECT_TRUE(Listed(e));
}

TEST_F(EnemyTest, RadiusZeroComesFromTheObjectsOwnColliderAndRendererBounds) {
    // Collider of bounding size (6, 8, 0) and no renderer: half its diagonal.
    Enemy* boxed = Make("boxed", Team::Neutral, EnemyType::Base, {5, 5, 5});
    // The diagonal of (6, 8, 0) is 10, so the radius is 5. The position (5, 5, 5) must not enter
    // into it.
    boxed->gameObject()->AddComponent<BoxCollider>()->set_size({6, 8, 0});
    GameObject* child = GameObject::Create("big");
    child->transform()->SetParent(boxed->transform(), false);
    child->AddComponent<MeshRenderer>()->localBounds =
        Bounds(Vector3{}, Vector3{100, 100, 100});  // not its own

    // Both: the larger of the two.
    Enemy* both = Make("both", Team::Neutral, EnemyType::Base, {});
    both->gameObject()->AddComponent<BoxCollider>()->set_size({6, 8, 0});
    // Half of 26 is 13, which beats the 5 from the collider.
    both->gameObject()->AddComponent<MeshRenderer>()->localBounds = Bounds(Vector3{}, Vector3{0, 0, 26});
    Enemy* drawn = Make("drawn", Team::Neutral, EnemyType::Base, {});
    drawn->gameObject()->AddComponent<MeshRenderer>()->localBounds = Bounds(Vector3{}, Vector3{6, 8, 0});

    Enemy* set = Make("set", Team::Neutral, EnemyType::Base, {});
    // A radius that is already nonzero is kept, although the collider would give 5.
    set->radius = 2;
    set->gameObject()->AddComponent<BoxCollider>()->set_size({6, 8, 0});
    Enemy* bare = Make("bare", Team::Neutral, EnemyType::Base, {});
    Frames(1);
    EXPECT_FLOAT_EQ(boxed->radius, 5.0f);
    EXPECT_FLOAT_EQ(both->radius, 13.0f);
    EXPECT_FLOAT_EQ(drawn->radius, 5.0f);
    EXPECT_FLOAT_EQ(set->radius, 2.0f);
    EXPECT_FLOAT_EQ(bare->radius, 0.0f);
}

TEST_F(EnemyTest, EnteringALocationTriggerReachesTheCurrentStage) {
    Missions registry;
    Mission mission;
    // The mission needs a stage before currentStage() can be asked for its trigger event.
    mission.AddNextStage(std::make_unique<MissionStage>());
    std::vector<std::pair<Enemy*, LocationTrigger*>> seen;
    auto listening = mission.currentStage()->onLocationTrigger.Add([&](Enemy* e, LocationTrigger* lt) {
        seen.push_back({e, lt});
    });
    registry.currentMission = &mission;

    // The trigger component sits on the volume's parent; a plain volume beside it reports nothing.
    GameObject* marker = GameObject::Create("marker");
    LocationTrigger* trigger = marker->AddComponent<LocationTrigger>();
    trigger->id = 4;
    GameObject* volume = GameObject::Create("volume");
    volume->transform()->SetParent(marker->transform(), false);
    volume->set_layer(LayerMask::NameToLayer("Collectibles"));
    BoxCollider* box = volume->AddComponent<BoxCollider>();
    box->set_size({4, 4, 4});
    box->set_isTrigger(true);
    GameObject* plain = GameObject::Create("plain");
    plain->transform()->set_position({0, 0, 20});
    plain->set_layer(LayerMask::NameToLayer("Collectibles"));
    plain->AddComponent<BoxCollider>()->set_isTrigger(true);

    // At 20 units a second from z = -5 the sphere touches the box face at z = -2 after about 0.125
    // s and has left the far side after 0.375 s.
    Enemy* ship = Make("ship", Team::Friend, EnemyType::Light, {0, 0, -5});
    ship->gameObject()->set_layer(LayerMask::NameToLayer("Player"));
    ship->gameObject()->AddComponent<SphereCollider>()->set_radius(0.5f);
    Rigidbody* body = ship->gameObject()->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_velocity({0, 0, 20});

    Seconds(0.5f);  // through the volume with no registry: nothing to report to
    EXPECT_TRUE(seen.empty());
    ship->transform()->set_position({0, 0, -5});
    Missions::instance = &registry;
    // In 1.5 s the ship covers 30 units, so it crosses the marked volume and also the plain one at
    // z = 20. One report in total shows that the plain one stays silent.
    Seconds(1.5f);
    // Cleared before the assertions, because a failing ASSERT returns at once and the static
    // pointer would then outlive the local registry.
    Missions::instance = nullptr;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, ship);
    EXPECT_EQ(seen[0].second, trigger);
}

TEST_F(EnemyTest, DisplayNames) {
    // Values are cast from plain numbers to pin the numbering too. 7 and 12 share a name, and 24
    // and 99 both get the fallback "Entity".
    const std::pair<int, const char*> cases[] = {
        {0, "Unknown"},     {2, "Scout"},      {3, "Assault"}, {4, "Strike"},     {5, "Asteroid Base"},
        {7, "Freighter"},   {12, "Freighter"}, {14, "Mine"},   {19, "Volatiles"}, {20, "Evade"},
        {23, "Hyper Gate"}, {24, "Entity"},    {99, "Entity"},
    };
    for (auto& [value, text] : cases) EXPECT_EQ(Enemy::DisplayName(EnemyType(value)), text) << value;
}

}  // namespace
