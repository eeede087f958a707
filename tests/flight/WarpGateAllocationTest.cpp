// The warp checks and a hyper gate's funnel and lightning allocate nothing once warmed up.
#include <gtest/gtest.h>

#include <algorithm>

#include "alloc/AllocationCounter.h"
#include "flight/drives/HyperGateLightning.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/navcomp/NavCompControl.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

using WarpGateAllocationTest = test::WorldTest;

TEST_F(WarpGateAllocationTest, ChecksFunnelAndLightningAllocateNothingInSteadyState) {
    GameObject* gate = Instantiate("HyperGate", Vector3{0, 0, 0}, Quaternion::identity());
    ASSERT_NE(gate, nullptr);
    GameObject* rock = GameObject::Create("Rock");
    rock->set_layer(LayerMask::NameToLayer("BigMass"));
    rock->transform()->set_position({0, 800, 0});
    rock->AddComponent<SphereCollider>()->set_radius(50);

    GameObject* ship = GameObject::Create("Ship");
    ship->set_layer(LayerMask::NameToLayer("Player"));
    ship->transform()->set_position({0, 0, 600});
    ship->AddComponent<Rigidbody>()->set_useGravity(false);
    ship->AddComponent<SphereCollider>()->set_radius(3);
    auto* warp = ship->AddComponent<WarpDrive>();
    warp->state = EngineState::Ready;
    ship->AddComponent<PlayerSingleton>();
    GameObject* arm = GameObject::Create("NavArm");
    arm->transform()->SetParent(ship->transform(), false);
    arm->AddComponent<NavCompControl>();
    Frames(2);
    warp->SetDestination({0, 0, 1});
    // Strike points move in and out of reach, so bolts are drawn, dropped and reused.
    Transform* ring = gate->transform()->Find("Ring");
    auto frame = [&](int i) {
        ring->Rotate(Vector3{0, 0, 3}, Transform::Space::Self);
        ship->transform()->set_position({0, 0, 600.0f - float(i % 200)});
        Frames(1);
    };
    for (int i = 0; i < 240; ++i) frame(i);  // warm-up: every bolt made, every buffer grown

    const HyperGateLightning* top =
        gate->transform()->Find("Emitters/Emitter Top")->gameObject()->GetComponent<HyperGateLightning>();
    size_t fewest = 99, most = 0;
    const long long before = alloc::Now();
    for (int i = 0; i < 360; ++i) {  // five seconds: ten warp checks
        frame(i);
        fewest = std::min(fewest, top->DrawnBolts());
        most = std::max(most, top->DrawnBolts());
    }
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_LT(fewest, most);  // bolts came and went
    EXPECT_FALSE(warp->distanceCheck);  // the checks did run: the rock is within 1000
}

}  // namespace
