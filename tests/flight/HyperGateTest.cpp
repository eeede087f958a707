// Hyper gates: what a drive entering a gate reports, the gate's effects, the funnel's depth and
// the lightning between emitters and strike points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperFunnel.h"
#include "flight/drives/HyperGateController.h"
#include "flight/drives/HyperGateLightning.h"
#include "flight/drives/HyperGateLightningTarget.h"
#include "flight/PlayerSingleton.h"
#include "flight/RotateAboutAxis.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/Missions.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Builds small gate scenes by hand and checks how drives, effects, funnel and lightning respond. A
// drive's entry goes from the trigger to the gate's controller and on to the current mission
// stage, whose onHyper listener records it. Entries and gate switches are direct calls with
// immediate results, while start-up, the funnel and the lightning need frames to pass. Gate()
// therefore only assembles the parts, and the caller runs a frame before relying on the effects.
class HyperGateTest : public test::WorldTest {
protected:
    // A gate root with its controller, two effects and a spinning ring.
    HyperGateController* Gate(bool open) {
        GameObject* root = GameObject::Create("Gate");
        auto* gate = root->AddComponent<HyperGateController>();
        // Set before the first frame, because the gate matches its effects to this state when it
        // starts.
        gate->isOpen = open;
        for (const char* n : {"Glow", "Sparks"}) {
            GameObject* e = GameObject::Create(n);
            e->transform()->SetParent(root->transform(), false);
            // Glow becomes effects[0] and Sparks effects[1], the two entries the helpers below
            // read.
            gate->effects.emplace_back(e);
        }
        GameObject* ring = GameObject::Create("Ring");
        ring->transform()->SetParent(root->transform(), false);
        gate->spinEffect = ring->AddComponent<RotateAboutAxis>();
        return gate;
    }
    static bool EffectsShown(const HyperGateController* g) {
        return g->effects[0]->activeSelf() && g->effects[1]->activeSelf() && g->spinEffect->enabled();
    }
    // Not the negation of EffectsShown(): a gate with only some parts switched fails both, so a
    // half-finished change can't pass for either state.
    static bool EffectsHidden(const HyperGateController* g) {
        return !g->effects[0]->activeSelf() && !g->effects[1]->activeSelf() && !g->spinEffect->enabled();
    }
};

TEST_F(HyperGateTest, OnlyAReadyDriveInAnOpenGateReportsToTheMissions) {
    Missions registry;
    Mission mission;
    mission.AddNextStage(std::make_unique<MissionStage>());
    std::vector<HyperDrive*> reported;
    auto listening = mission.currentStage()->onHyper.Add([&](HyperDrive* d) { reported.push_back(d); });
    registry.currentMission = &mission;
    // The registry and the mission live on this test's stack, so the global pointer is cleared at
    // the end, before they go out of scope.
    Missions::instance = &registry;

    HyperGateController* gate = Gate(true);
    GameObject* mouth = GameObject::Create("Mouth");
    // The tagged trigger sits on a child and the controller on its parent, so the drive has to
    // find the gate up the hierarchy.
    mouth->transform()->SetParent(gate->transform(), false);
    mouth->set_tag("HyperGate");
    auto* trigger = mouth->AddComponent<BoxCollider>();
    trigger->set_isTrigger(true);
    GameObject* plain = GameObject::Create("Plain");
    auto* plainTrigger = plain->AddComponent<BoxCollider>();
    plainTrigger->set_isTrigger(true);
    GameObject* stray = GameObject::Create("Stray gate trigger");
    // Tagged like a gate but with no controller on it or above it, unlike the plain trigger, which
    // lacks the tag as well.
    stray->set_tag("HyperGate");
    auto* strayTrigger = stray->AddComponent<BoxCollider>();
    strayTrigger->set_isTrigger(true);
    HyperDrive* drive = GameObject::Create("Ship")->AddComponent<HyperDrive>();
    Frames(1);
    EXPECT_EQ(drive->state, EngineState::Ready);  // every ship's drive starts ready

    struct Case {
        EngineState state;
        bool open;
        size_t reports;
    };
    // The first row meets both conditions; each of the others breaks just one, the drive's state
    // or the open gate.
    const Case cases[] = {{EngineState::Ready, true, 1},
                          {EngineState::Active, true, 0},
                          {EngineState::Offline, true, 0},
                          {EngineState::Ready, false, 0}};
    for (const Case& c : cases) {
        reported.clear();
        // Set anew for each row, so that no case depends on what the previous entry did to the
        // drive.
        drive->state = c.state;
        gate->SetGateState(c.open);
        // Called directly instead of moving the ship into the box, which gives exactly one entry
        // per row.
        drive->OnTriggerEnter(*trigger);
        EXPECT_EQ(reported.size(), c.reports) << EnumNamesOf(c.state)[static_cast<int>(c.state)] << c.open;
    }

    // Not a gate, or a gate trigger outside any gate (bad data): nothing, and the latter is logged.
    reported.clear();
    // With the drive ready, only the triggers themselves can be the reason that nothing is
    // reported.
    drive->state = EngineState::Ready;
    drive->OnTriggerEnter(*plainTrigger);
    drive->OnTriggerEnter(*strayTrigger);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(log.Contains("Hyper gate trigger 'Stray gate trigger' has no HyperGateController"));
    Missions::instance = nullptr;
}

TEST_F(HyperGateTest, TheEffectsFollowTheGateState) {
    HyperGateController* open = Gate(true);
    HyperGateController* closed = Gate(false);
    Frames(1);
    EXPECT_TRUE(EffectsShown(open));
    EXPECT_TRUE(EffectsHidden(closed));  // matched at start

    open->SetGateState(false);
    EXPECT_TRUE(EffectsHidden(open));
    // The same state again changes nothing, even where something else switched an effect back on.
    open->effects[0]->SetActive(true);
    open->SetGateState(false);
    // The effect stays on while the ring stays off: the repeated call left both alone instead of
    // applying the closed state again.
    EXPECT_TRUE(open->effects[0]->activeSelf());
    EXPECT_FALSE(open->spinEffect->enabled());
    // A real change sets every part, which brings the effect switched on by hand back into line
    // with the ring.
    open->SetGateState(true);
    EXPECT_TRUE(EffectsShown(open));

    // A gate without effects starts and switches its ring.
    GameObject* bare = GameObject::Create("Bare gate");
    auto* plainGate = bare->AddComponent<HyperGateController>();
    // The effects list stays empty, but the ring is set and must still follow the state.
    plainGate->spinEffect = bare->AddComponent<RotateAboutAxis>();
    Frames(1);
    plainGate->SetGateState(false);
    EXPECT_FALSE(plainGate->spinEffect->enabled());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

TEST_F(HyperGateTest, TheFunnelStretchesTowardThePlayerInFront) {
    GameObject* pivot = GameObject::Create("Funnel pivot");
    auto* funnel = pivot->AddComponent<HyperFunnel>();
    GameObject* mesh = GameObject::Create("Funnel");
    mesh->transform()->SetParent(pivot->transform(), false);
    funnel->funnel = mesh;
    Frames(1);

    // A unit vector 60 degrees off the gate's axis; multiplying it changes the distance and keeps
    // the angle.
    const Vector3 at60 = Quaternion::AngleAxis(60, Vector3::up()) * Vector3::forward();
    struct Case {
        const char* what;
        Vector3 position;
        float depth;
    };
    // The full depth is 400. Far off at 60 degrees, whose cosine is 0.5, it is 200.5, halfway
    // between 1 and 400. At 1000 it is 300.25, halfway again from 200.5 to 400. The pivot itself
    // gives no direction to measure an angle from, yet must yield the full depth.
    const Case cases[] = {
        {"500 ahead", {0, 0, 500}, 400},
        {"3000 away at 60 degrees", at60 * 3000, 200.5f},
        {"at the pivot", {0, 0, 0}, 400},
        {"1000 away at 60 degrees, drawn in", at60 * 1000, 300.25f},
    };
    for (const Case& c : cases) EXPECT_NEAR(funnel->DepthFor(c.position), c.depth, 0.01f) << c.what;

    GameObject* player = GameObject::Create("Player");
    player->AddComponent<PlayerSingleton>();
    player->transform()->set_position(at60 * 3000);
    Frames(1);
    EXPECT_TRUE(mesh->activeSelf());
    // The depth goes into the pivot's z scale, and the mesh stretches with it as its child; the
    // width stays at 90 whatever the depth.
    EXPECT_NEAR(pivot->transform()->localScale().z, 200.5f, 0.01f);
    EXPECT_FLOAT_EQ(pivot->transform()->localScale().x, 90);
    player->transform()->set_position({0, 0, -10});  // behind the gate
    Frames(1);
    // Only the child mesh is hidden. The pivot carries the component and has to stay active, or no
    // later frame could show the funnel again.
    EXPECT_FALSE(mesh->activeSelf());
    player->transform()->set_position({0, 0, 10});
    Frames(1);
    EXPECT_TRUE(mesh->activeSelf());
}

TEST_F(HyperGateTest, AStrikePointStruckByTwoEmittersKeepsItsFlareUntilBothLetGo) {
    test::TempContent content;
    // The emitters refer to this template by name, so it is written before any of them runs a
    // frame.
    content.Write("templates/Bolt.json", R"({"name": "Bolt", "components": [{"type": "LightningBolt"}]})");
    GameObject* root = GameObject::Create("Gate");
    auto emitter = [&](const char* name, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        go->transform()->set_position({x, 0, 0});
        auto* l = go->AddComponent<HyperGateLightning>();
        l->boltTemplate = {"Bolt"};
        return l;
    };
    HyperGateLightning* a = emitter("A", 0);
    HyperGateLightning* b = emitter("B", 150);
    GameObject* point = GameObject::Create("Point");
    point->transform()->SetParent(root->transform(), false);
    auto* target = point->AddComponent<HyperGateLightningTarget>();
    GameObject* flare = GameObject::Create("Flare");
    flare->transform()->SetParent(point->transform(), false);
    // Hidden at first, so that only a strike can account for the flare being shown.
    flare->SetActive(false);
    target->flare = flare;

    // The emitters are at x = 0 and x = 150, so the point is 75 from each.
    point->transform()->set_position({75, 0, 0});  // within 100 of both
    Frames(2);
    EXPECT_EQ(a->DrawnBolts(), 1u);
    EXPECT_EQ(b->DrawnBolts(), 1u);
    EXPECT_TRUE(flare->activeSelf());

    // 50 from A but 200 from B. B lets go while A still strikes, so one release must not put out a
    // flare that another emitter holds.
    point->transform()->set_position({-50, 0, 0});  // A only
    Frames(1);
    EXPECT_EQ(a->DrawnBolts(), 1u);
    EXPECT_EQ(b->DrawnBolts(), 0u);
    EXPECT_TRUE(flare->activeSelf());

    // 200 from A and 350 from B: the last hold is gone, and the flare goes out with it.
    point->transform()->set_position({-200, 0, 0});  // out of reach
    Frames(1);
    EXPECT_EQ(a->DrawnBolts(), 0u);
    EXPECT_FALSE(flare->activeSelf());

    // Back in reach: the idle bolt is reused, not a new one made.
    const size_t children = a->transform()->childCount();
    // 40 from A and 110 from B, so A alone strikes again.
    point->transform()->set_position({40, 0, 0});
    Frames(1);
    EXPECT_EQ(a->DrawnBolts(), 1u);
    // The count was taken while A drew nothing, so an equal count means that the idle bolt had
    // stayed a child and is in use again.
    EXPECT_EQ(a->transform()->childCount(), children);
    EXPECT_TRUE(flare->activeSelf());

    // An emitter switched off lets go.
    a->set_enabled(false);
    // B holds nothing at this point; the flare goes out because A lets go as it is disabled,
    // without waiting for a frame.
    b->set_enabled(false);
    EXPECT_FALSE(flare->activeSelf());
}

}  // namespace
