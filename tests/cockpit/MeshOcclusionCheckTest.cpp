// Meshes hidden while the player sits in the cone below a station, and swapped for a billboard
// far away; the checks take turns through the round-robin list.
#include <gtest/gtest.h>

#include "cockpit/pointer/MeshOcclusionCheck.h"
#include "core/RoundRobin.h"
#include "flight/PlayerSingleton.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;
using State = MeshOcclusionCheck::ShowMeshState;

namespace {

class MeshOcclusionCheckTest : public test::WorldTest {
protected:
    MeshOcclusionCheckTest() {
        content.Write("templates/Billboard.json", R"({"name": "Billboard"})");
        rr = GameObject::Create("RoundRobin")->AddComponent<RoundRobin>();
        player = GameObject::Create("Player");
        player->AddComponent<PlayerSingleton>();
        station = GameObject::Create("Station");
        station->transform()->set_position({0, 1000, 0});
        hull = Child("Hull")->AddComponent<MeshRenderer>();
        lights = Child("Lights")->AddComponent<MeshRenderer>();
        lights->set_enabled(false);  // switched off in the scene
        station->SetActive(false);
        check = station->AddComponent<MeshOcclusionCheck>();
        check->minDistance = 10;
        check->maxDistance = 5000;
        check->isStatic = true;
    }
    GameObject* Child(const char* name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(station->transform(), false);
        return go;
    }
    void Begin() {
        station->SetActive(true);
        Seconds(0.6f);  // the renderers are collected after half a second
    }
    void PlayerAt(Vector3 p) {
        player->transform()->set_position(p);
        check->UpdateRR();
    }

    test::TempContent content;
    RoundRobin* rr;
    GameObject* player;
    GameObject* station;
    MeshRenderer* hull;
    MeshRenderer* lights;
    MeshOcclusionCheck* check;
};

TEST_F(MeshOcclusionCheckTest, ConeAroundTheDirectionHidesAndDistancesDecide) {
    Begin();
    EXPECT_EQ(rr->meshOcclusionChecks.Count(), 1);
    struct Row {
        Vector3 player;
        State state;
    } rows[] = {
        {{0, 900, 0}, State::Hidden},     // straight below: inside the 45-degree cone
        {{60, 900, 0}, State::Hidden},    // 31 degrees off the direction
        {{150, 900, 0}, State::Showing},  // 56 degrees off
        {{0, 1100, 0}, State::Showing},   // above
        {{0, 995, 0}, State::Showing},    // nearer than minDistance, even inside the cone
        {{0, -4500, 0}, State::Hidden},   // beyond maxDistance
        {{0, 900, 0}, State::Hidden},
    };
    for (const Row& r : rows) {
        PlayerAt(r.player);
        EXPECT_EQ(check->state, r.state) << r.player.ToString();
        EXPECT_EQ(hull->enabled(), r.state == State::Showing) << r.player.ToString();
        EXPECT_FALSE(lights->enabled()) << r.player.ToString();  // stays as the scene left it
    }
}

TEST_F(MeshOcclusionCheckTest, FarAwayTheBillboardStandsInForTheMeshes) {
    check->billboardTemplate = TemplateRef{"Billboard"};
    check->billboardDistance = 2000;
    Begin();
    GameObject* billboard = check->billboard.get();
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->transform()->parent(), station->transform());
    EXPECT_FALSE(billboard->activeSelf());

    PlayerAt({0, 1000, -3000});
    EXPECT_EQ(check->state, State::Hidden);
    EXPECT_TRUE(billboard->activeSelf());
    PlayerAt({0, 1000, -6000});  // beyond maxDistance: neither
    EXPECT_FALSE(billboard->activeSelf());
    PlayerAt({0, 1000, -500});
    EXPECT_EQ(check->state, State::Showing);
    EXPECT_FALSE(billboard->activeSelf());
    EXPECT_TRUE(hull->enabled());
}

TEST_F(MeshOcclusionCheckTest, RoundRobinDrivesTheCheckAndDestructionLeavesTheList) {
    player->transform()->set_position({0, 900, 0});
    Begin();
    EXPECT_EQ(check->state, State::Uninitalised);  // the lists start after a second
    Seconds(0.6f);
    EXPECT_EQ(check->state, State::Hidden);
    EXPECT_FALSE(hull->enabled());
    Destroy(station);
    Frames(1);
    EXPECT_EQ(rr->meshOcclusionChecks.Count(), 0);
}

}  // namespace
