// Enemy spawners: ids set before the ships start, placement clear of other objects, the
// position and rotation modes, launches from a hangar, and the enemy weapon choice.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "ai/EnemySpawner.h"
#include "ai/EnemyWeaponChoice.h"
#include "core/CachedRandom.h"
#include "flight/pool/Pool.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "support/MissionTestSupport.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/engine/scene/Templates.h"
#include "support/TempContent.h"

using namespace plat;

namespace {

// The tests lean on these values: 120 is the speed expected of a fresh ship, and the warp effect
// names the template that Flashes counts.
constexpr const char* kShip = R"({"name": "Ship", "layer": "Enemies", "components": [
  {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
  {"type": "SphereCollider", "radius": 3},
  {"type": "Enemy", "team": "Enemy", "enemyType": "Light", "radius": 3},
  {"type": "Engine", "maxForwardSpeed": 120},
  {"type": "WarpDrive", "warpInEffect": "Flash"}]})";

// Each test starts with a pool, filled random tables and one spawner at (100, 0, 0) that has no
// parent. The templates are written before anything can ask for them.
class EnemySpawnerTest : public test::WorldTest {
protected:
    EnemySpawnerTest() {
        content.Write("templates/Ship.json", kShip);
        content.Write("templates/Flash.json", R"({"name": "Flash"})");
        GameObject* services = GameObject::Create("Services");
        cached = services->AddComponent<CachedRandom>();
        services->AddComponent<Pool>();
        spawner = Spawner("Spawner", {100, 0, 0});
        Seconds(0.2f);  // the random tables are filled
        EXPECT_TRUE(cached->initialised);
    }
    EnemySpawner* Spawner(const char* name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->set_position(pos);
        auto* s = go->AddComponent<EnemySpawner>();
        // One template in the light list leaves nothing to chance: a Light spawn is a Ship. The
        // lists for other types are not touched here.
        s->lightFighter = {"Ship"};
        return s;
    }
    // Tells whether a ship has started: a spawned ship is missing from AllEnemies until a frame
    // has run.
    static bool Listed(const Enemy* e) {
        for (auto& r : Enemy::AllEnemies())
            if (r.get() == e) return true;
        return false;
    }
    // Counts only active instances, so effects already returned to the pool, or destroyed, drop
    // out.
    static int Flashes() {
        int n = 0;
        for (auto& i : Pool::Instance->allObjects["Flash"].instances)
            if (i && i->activeSelf()) ++n;
        return n;
    }

    test::TempContent content;
    CachedRandom* cached;
    EnemySpawner* spawner;
    using P = EnemySpawner::SpawnPosition;
    using R = EnemySpawner::SpawnRotation;
};

TEST_F(EnemySpawnerTest, CountThreeGivesThreeShipsTheSameIdBeforeTheyStart) {
    const auto ships = spawner->Spawn(EnemyType::Light, P::inSphere, 50, R::forward, 3, 7, true);
    ASSERT_EQ(ships.size(), 3u);
    for (Enemy* e : ships) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, 7);
        EXPECT_FALSE(Listed(e));  // not started yet
        // The extra 0.001 absorbs float rounding for a draw at the very edge of the sphere.
        EXPECT_LE((e->transform()->position() - Vector3{100, 0, 0}).magnitude(), 50.001f);
        EXPECT_FLOAT_EQ(e->GetComponent<Engine>()->speed, 120);  // at full speed
    }
    EXPECT_EQ(Flashes(), 3);  // warped in
    Frames(1);
    // All three ships claim id 7 as they start. The first takes it silently, the other two each
    // log a warning and replace the holder, so the last ship ends up in the map after two
    // warnings.
    EXPECT_EQ(Enemy::uniqueEnemies->at(7).get(), ships[2]);
    EXPECT_EQ(log.Count("with ID 7 but this ID is already being used"), 2);

    // Delayed: one a frame, the first on the next frame.
    spawner->DelayedSpawn(EnemyType::Light, P::inSphere, 50, R::forward, 2, 0, false);
    // Taken before any delayed ship exists. The first is made in the next frame and listed in the
    // one after, which is why two frames add one ship and a third frame adds the second.
    const size_t before = Enemy::AllEnemies().size();
    Frames(2);
    EXPECT_EQ(Enemy::AllEnemies().size(), before + 1);
    Frames(1);
    EXPECT_EQ(Enemy::AllEnemies().size(), before + 2);
    // Still the three from before: the delayed ships were asked for without warping in.
    EXPECT_EQ(Flashes(), 3);
}

// The same radius of 500 is used twice, first as a trigger and then as a solid collider, so only
// the trigger flag can explain the different outcome.
TEST_F(EnemySpawnerTest, PlacementDrawsAgainWhileCrowdedAndUsesTheFifthDraw) {
    const Vector3 centre{100, 0, 0};
    // A trigger volume over the spawner does not crowd it.
    GameObject* cloud = GameObject::Create("Cloud");
    cloud->transform()->set_position(centre);
    auto* trigger = cloud->AddComponent<SphereCollider>();
    trigger->set_radius(500);
    trigger->set_isTrigger(true);
    // Rewinding the table makes the draws predictable: the first attempt uses entry 0, and next
    // then tells how many attempts were made.
    cached->inSpheres.ResetNext();
    Enemy* clear = spawner->SpawnOne(EnemyType::Light, P::inSphere, 30, R::forward, 0, false);
    EXPECT_EQ(clear->transform()->position(), centre + cached->inSpheres.array[0] * 30);
    EXPECT_EQ(cached->inSpheres.next, 1);

    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->set_position(centre);
    rock->AddComponent<SphereCollider>()->set_radius(500);
    cached->inSpheres.ResetNext();
    Enemy* crowded = spawner->SpawnOne(EnemyType::Light, P::inSphere, 30, R::forward, 0, false);
    // The rock covers every point within 30 of the spawner, so no draw can be clear. Entries 0 to
    // 3 are rejected and entry 4, the fifth, is used although it is crowded too; the spawner
    // neither loops on nor gives up.
    EXPECT_EQ(crowded->transform()->position(), centre + cached->inSpheres.array[4] * 30);
    EXPECT_EQ(cached->inSpheres.next, 5);
}

TEST_F(EnemySpawnerTest, CircleModesKeepToTheirPlanes) {
    // As laid out for the missions: onCircle is flat (no height) but fills the disc, inCircle
    // stands in the world x-y plane (no depth).
    bool insideRim = false;
    for (int i = 0; i < CachedRandom::MAX_CACHED; ++i) {
        const Vector3 on = EnemySpawner::DrawOffset(P::onCircle, 100);
        // Compared exactly, as the flattened axis has to be zero and not merely small.
        EXPECT_EQ(on.y, 0);
        EXPECT_LE(on.magnitude(), 100.001f);
        insideRim = insideRim || on.magnitude() < 99;
        const Vector3 in = EnemySpawner::DrawOffset(P::inCircle, 100);
        EXPECT_EQ(in.z, 0);
        EXPECT_LE(in.magnitude(), 100.001f);
    }
    // A single draw below 99 is enough to show that the disc is filled; points on the rim alone
    // would all measure about 100.
    EXPECT_TRUE(insideRim);
    EXPECT_NEAR(EnemySpawner::DrawOffset(P::onSphere, 100).magnitude(), 100, 0.01f);
}

TEST_F(EnemySpawnerTest, RotationModesAndRefusals) {
    const Quaternion turned = Quaternion::AngleAxis(30, Vector3::up());
    spawner->transform()->set_rotation(turned);
    Enemy* forward = spawner->SpawnOne(EnemyType::Light, P::inSphere, 10, R::forward, 0, false);
    EXPECT_TRUE(Quaternion::Angle(forward->transform()->rotation(), turned) < 0.01f);

    cached->rots.ResetNext();
    Enemy* random = spawner->SpawnOne(EnemyType::Light, P::inSphere, 10, R::random, 0, false);
    // The random turn is applied within the spawner's own frame, so the order of the product
    // matters: the table's rotation stands on the right.
    EXPECT_TRUE(Quaternion::Angle(random->transform()->rotation(), turned * cached->rots.array[0]) < 0.01f);

    spawner->transform()->set_rotation(Quaternion::identity());
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<PlayerSingleton>();
    // Well off the spawner's forward axis: a ship that merely kept the spawner's rotation would
    // score about 400 / 640, or 0.62, in the dot product below, far under 0.9999.
    player->transform()->set_position({100, 500, 400});
    Enemy* facing = spawner->SpawnOne(EnemyType::Light, P::inSphere, 10, R::facingPlayer, 0, false);
    // Measured from the ship, not the spawner, because the ship may be up to 10 units away from
    // it.
    const Vector3 toPlayer = (player->transform()->position() - facing->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(facing->transform()->forward(), toPlayer), 0.9999f);

    // No frame has run since the three ships above were made, so they are not counted yet. They
    // account for the 3 at the end, and a refused spawn that had left a ship behind would raise
    // it.
    const size_t made = Enemy::AllEnemies().size();
    EXPECT_THROW(spawner->SpawnOne(EnemyType::Turret, P::inSphere, 10, R::forward, 0, false), std::logic_error);
    EXPECT_THROW(spawner->SpawnOne(EnemyType::Light, P(9), 10, R::forward, 0, false), std::out_of_range);
    EXPECT_THROW(spawner->SpawnOne(EnemyType::Light, P::inSphere, 10, R(9), 0, false), std::out_of_range);
    Frames(1);
    EXPECT_EQ(Enemy::AllEnemies().size(), made + 3);  // the refused ones made nothing
}

// The doors' animation callbacks are called by hand, so the test decides when an opening or
// closing ends. The bay finds its doors through the station they share as parent.
TEST_F(EnemySpawnerTest, HangerLaunchOpensTheDoorsLaunchesAndClosesThem) {
    GameObject* station = GameObject::Create("Station");
    station->AddComponent<Hanger>();
    GameObject* doorsObject = GameObject::Create("Doors");
    doorsObject->transform()->SetParent(station->transform(), false);
    HangerDoors* doors = doorsObject->AddComponent<HangerDoors>();
    EnemySpawner* bay = Spawner("Bay", {0, 0, 50}, station->transform());
    bay->transform()->set_rotation(Quaternion::AngleAxis(90, Vector3::up()));
    Frames(1);
    const size_t before = Enemy::AllEnemies().size();

    bay->SpawnEnemyFromHanger();
    EXPECT_EQ(doors->state, HangerDoors::DoorState::Opening);
    doors->OnDoorOpeningAnimFinish();  // these doors have no clips: the opening ends at once
    Seconds(0.4f);
    // Nothing has launched 0.4 s after the doors opened, and one ship has by 0.6 s, so the launch
    // delay lies between the two.
    EXPECT_EQ(Enemy::AllEnemies().size(), before);
    Seconds(0.2f);
    ASSERT_EQ(Enemy::AllEnemies().size(), before + 1);
    Enemy* launched = Enemy::AllEnemies().back().get();
    // Within 25 of the bay, and flying off at 120 u/s since it was placed.
    EXPECT_LE((launched->transform()->position() - Vector3{0, 0, 50}).magnitude(), 25 + 120 * 0.2f);
    EXPECT_TRUE(Quaternion::Angle(launched->transform()->rotation(), bay->transform()->rotation()) < 0.01f);
    EXPECT_EQ(launched->id, 0);
    // Brings the time since opening to 3.4 s with the doors still open; 0.3 s later they are
    // closing.
    Seconds(2.8f);
    EXPECT_TRUE(doors->IsOpen());
    Seconds(0.3f);
    EXPECT_EQ(doors->state, HangerDoors::DoorState::Closing);

    // A launch asked for while they close waits for them to shut, then opens them again.
    bay->SpawnEnemyFromHanger();
    // The closing callback has not been called, so the waiting launch must leave the doors alone
    // however long this lasts.
    Seconds(1);
    EXPECT_EQ(doors->state, HangerDoors::DoorState::Closing);
    doors->OnDoorClosingAnimFinish();
    Frames(2);
    EXPECT_EQ(doors->state, HangerDoors::DoorState::Opening);
    doors->OnDoorOpeningAnimFinish();
    Seconds(0.6f);
    EXPECT_EQ(Enemy::AllEnemies().size(), before + 2);
    Seconds(3);
    EXPECT_EQ(doors->state, HangerDoors::DoorState::Closing);

    // Doors that stay shut (still closing: they take no order to open): after a while it gives
    // up instead of waiting for ever.
    bay->SpawnEnemyFromHanger();
    // The doors are left in Closing on purpose, with no callback to end it. The wait has to
    // outlast the spawner's own patience, or the message below would not be logged yet.
    Seconds(25);
    EXPECT_EQ(Enemy::AllEnemies().size(), before + 2);
    EXPECT_TRUE(log.Contains("the hanger doors did not open"));

    // Doors destroyed before they open: nothing launched, and they are not touched again.
    bay->SpawnEnemyFromHanger();
    // Destroyed at once, while the launch is still pending. Four seconds cover a whole open,
    // launch and close cycle, so a late use of the doors would show up as a logged exception.
    DestroyImmediate(doorsObject);
    Seconds(4);
    EXPECT_EQ(Enemy::AllEnemies().size(), before + 2);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Exception), 0);

    // A spawner outside any hangar launches nothing.
    spawner->SpawnEnemyFromHanger();
    Frames(1);
    EXPECT_TRUE(log.Contains("Enemy spawner was told to spawn enemies from a hanger, but it has no hanger as a parent"));
}

class EnemyWeaponChoiceTest : public test::MissionsTest {
protected:
    // The three weapons differ only in name and in the primary flag, which is what the choice
    // depends on.
    EnemyWeaponChoiceTest() {
        content.Write("templates/GunA.json", R"({"name": "GunA", "components": [{"type": "Weapon", "primary": true}]})");
        content.Write("templates/GunB.json", R"({"name": "GunB", "components": [{"type": "Weapon", "primary": true}]})");
        content.Write("templates/Rocket.json", R"({"name": "Rocket", "components": [{"type": "Weapon", "primary": false}]})");
    }
    // A ship carrying these weapons whose choice always picks the second one where it applies.
    GameObject* Ship(const std::string& weapons) {
        // A table of ones makes the chance certain, so the outcome depends only on whether a
        // choice is allowed at all.
        content.Write("templates/Armed.json",
                      R"({"name": "Armed", "components": [{"type": "WeaponSystem", "availableWeapons": [)" + weapons +
                          R"(]}, {"type": "EnemyWeaponChoice", "chanceTable": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}]})");
        // Armed.json is rewritten on every call; without this, Instantiate could return the ship
        // of the previous case from the cache.
        Templates::ClearCache();
        return Instantiate("Armed");
    }
    // Null when no mission has that number.
    Mission* Campaign(int n) {
        for (auto& m : registry().missions)
            if (m->CampaignNum() == n) return m.get();
        return nullptr;
    }
    test::TempContent content;
};

TEST_F(EnemyWeaponChoiceTest, TheChanceGrowsWithTheCampaignAndSurvivalStage) {
    // Not attached to any object, as only the table lookup is tested; the index comes from the
    // registry's current mission.
    EnemyWeaponChoice table;  // the stock table
    registry().currentMission = Campaign(6);
    EXPECT_FLOAT_EQ(table.ChanceFor(EnemyWeaponChoice::CurrentIndex()), 0.1f);
    registry().currentMission = Campaign(14);
    EXPECT_FLOAT_EQ(table.ChanceFor(EnemyWeaponChoice::CurrentIndex()), 0.5f);
    registry().currentMission = Campaign(1);
    EXPECT_FLOAT_EQ(table.ChanceFor(EnemyWeaponChoice::CurrentIndex()), 0.0f);

    Mission* survival = AddMission("Survival", 0, [](Mission* m) {
        // With 200 stages, 199 is the last valid index.
        for (int i = 0; i < 200; ++i) AddStage(m, "");
    });
    registry().currentMission = survival;
    survival->ResetMission(false);
    for (int stage : {20, 199}) {
        survival->stageID = stage;
        // The index is the plain stage number, with no upper limit, so ChanceFor has to hold the
        // chance at 0.5 for stages as high as 199.
        EXPECT_EQ(EnemyWeaponChoice::CurrentIndex(), stage);
        EXPECT_FLOAT_EQ(table.ChanceFor(EnemyWeaponChoice::CurrentIndex()), 0.5f) << stage;
    }
    survival->stageID = 5;
    EXPECT_FLOAT_EQ(table.ChanceFor(EnemyWeaponChoice::CurrentIndex()), 0.1f);
}

TEST_F(EnemyWeaponChoiceTest, OnlyTwoPrimaryWeaponsInAMissionAreChosenBetween) {
    struct Case {
        const char* what;
        std::string weapons;
        const char* mission;  // none current when null
        // 1 means the second weapon was chosen, 0 that the ship kept its first.
        int expectedIndex;
    };
    const Case cases[] = {
        {"two primaries", R"("GunA", "GunB")", "Lone Fighter", 1},
        {"the second is secondary", R"("GunA", "Rocket")", "Lone Fighter", 0},
        {"one weapon", R"("GunA")", "Lone Fighter", 0},
        {"no mission", R"("GunA", "GunB")", nullptr, 0},
        {"the tutorial, before the campaign", R"("GunA", "GunB")", "Tutorial", 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the one without a mission does not inherit the mission of
        // the case before.
        registry().currentMission = nullptr;
        for (auto& m : registry().missions)
            if (c.mission && m->Title() == c.mission) registry().currentMission = m.get();
        GameObject* ship = Ship(c.weapons);
        ASSERT_NE(ship, nullptr) << c.what;
        // Checked before any frame runs: the weapon is settled by the time Instantiate returns.
        EXPECT_EQ(ship->GetComponent<WeaponSystem>()->primaryWeaponIndex, c.expectedIndex) << c.what;
        // Gives a component that did not apply the time to be removed before the next check looks
        // for it.
        Frames(1);
        // It stays only where it applied.
        EXPECT_EQ(ship->GetComponent<EnemyWeaponChoice>() != nullptr, c.expectedIndex == 1) << c.what;
    }
}

}  // namespace
