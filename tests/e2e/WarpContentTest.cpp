// The shipped warp and gate pieces at work: the spawner of "Deep Space" bringing fighters in by
// warp, and the hyper gate template taking a ship through.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "flight/drives/HyperGateLightningTarget.h"
#include "flight/RotateAboutAxis.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/Missions.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

using WarpContentTest = test::WorldTest;

// Two kinds of spawning are checked in one loaded scene: the scene's own spawner scatters ships
// through a sphere, then a frigate it brings in launches a fighter from the spawner it carries.
TEST_F(WarpContentTest, DeepSpaceBringsFightersInAmongTheRocks) {
    ASSERT_TRUE(LoadScene("Deep Space"));
    Seconds(0.2f);
    GameObject* go = GameObject::Find("EnemySpawner");
    ASSERT_NE(go, nullptr);
    auto* spawner = go->GetComponent<EnemySpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("PlayerSpawn_Warp").empty());

    const auto ships = spawner->Spawn(EnemyType::Light, EnemySpawner::SpawnPosition::inSphere, 800,
                                      EnemySpawner::SpawnRotation::random, 4, 5, true);
    const Vector3 centre = go->transform()->position();
    for (Enemy* e : ships) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->enemyType, EnemyType::Light);
        EXPECT_EQ(e->id, 5);
        const Vector3 p = e->transform()->position();
        EXPECT_LE((p - centre).magnitude(), 800.01f);
        // The test sphere has the ship's own radius, so a hull that merely touches a rock's edge
        // fails too. Trigger volumes are ignored because they are not solid.
        EXPECT_FALSE(Physics::CheckSphere(p, e->radius, LayerMask::GetMask({"BigMass"}), QueryTriggerInteraction::Ignore));
    }

    // The frigate of every fifth survival fight, whose own bay launches fighters.
    Enemy* frigate = spawner->SpawnOne(EnemyType::Frigate, EnemySpawner::SpawnPosition::inSphere, 3000,
                                       EnemySpawner::SpawnRotation::random, 0, false);
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(frigate->enemyType, EnemyType::Frigate);
    Frames(1);
    auto* bay = frigate->GetComponentInChildren<EnemySpawner>();
    ASSERT_NE(bay, nullptr);
    Enemy* launched = bay->SpawnOne(EnemyType::Light, EnemySpawner::SpawnPosition::onSphere, 300,
                                    EnemySpawner::SpawnRotation::random, 0, false);
    ASSERT_NE(launched, nullptr);
    // With onSphere the distance must equal the radius, where inSphere above only bounds it. It is
    // measured before another frame runs, so the fighter has had no time to fly off.
    EXPECT_NEAR((launched->transform()->position() - bay->transform()->position()).magnitude(), 300, 0.1f);
    // The spawned ships run for two seconds so that an exception thrown in their updates reaches
    // the log before it is checked.
    Seconds(2);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Exception), 0);
}

TEST_F(WarpContentTest, TheHyperGateTakesAShipThroughWhileOpen) {
    Missions registry;
    Mission mission;
    // The stage must exist before the next lines, which subscribe to the current stage's event.
    // The returned subscription is kept in a local so that it lasts for both flights.
    mission.AddNextStage(std::make_unique<MissionStage>());
    int hypers = 0;
    auto listening = mission.currentStage()->onHyper.Add([&](HyperDrive*) { ++hypers; });
    registry.currentMission = &mission;
    Missions::instance = &registry;

    GameObject* gateObject = Instantiate("HyperGate", Vector3{0, 0, 0}, Quaternion::identity());
    ASSERT_NE(gateObject, nullptr);
    auto* gate = gateObject->GetComponent<HyperGateController>();
    GameObject* ship = GameObject::Create("Ship");
    ship->set_layer(LayerMask::NameToLayer("Player"));
    auto* body = ship->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    ship->AddComponent<SphereCollider>()->set_radius(3);
    ship->AddComponent<HyperDrive>();
    // Each flight starts 100 units short of the gate at 200 units per second, so it crosses the
    // gate's plane after about half a second and ends near z = 100. Position and velocity are both
    // set again, which makes the second flight a repeat of the first.
    auto fly = [&] {
        ship->transform()->set_position({0, 0, -100});
        body->set_velocity({0, 0, 200});
        Seconds(1);
    };
    fly();
    EXPECT_EQ(hypers, 1);
    // Lightning reaches the strike points next to the emitters.
    auto* north = gateObject->transform()->Find("Ring/Strike N")->gameObject()->GetComponent<HyperGateLightningTarget>();
    EXPECT_TRUE(north->IsStruck());

    gate->SetGateState(false);
    // No frame runs after the gate is shut, so the glow and the rotation have to stop within the
    // call itself.
    EXPECT_FALSE(gateObject->transform()->Find("Effects/Glow")->gameObject()->activeSelf());
    EXPECT_FALSE(gateObject->GetComponentInChildren<RotateAboutAxis>()->enabled());
    fly();
    // The count stays at 1: the same flight through a shut gate adds nothing.
    EXPECT_EQ(hypers, 1);
    // The registry and mission are locals, so the global pointer is cleared before they go out of
    // scope.
    Missions::instance = nullptr;
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

}  // namespace
