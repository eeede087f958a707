// The campaign's patrol scenes from the cockpit at the warp arrival, checked by their pixels: the
// ice field's rocks pale blue against its sky, the asteroid field's amber claim billboards on
// their rocks, and the freighter wreck's lit hull ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/scenes/CockpitShotTest.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using test::Rgb;

class PatrolSceneShotTest : public test::CockpitShotTest {
protected:
    // Where the object's middle falls on the screen; false off it.
    static bool Screen(const char* name, Vector3& s) {
        GameObject* go = GameObject::Find(name);
        return go && CockpitShotTest::Screen(go->transform()->position(), s);
    }
};

TEST_F(PatrolSceneShotTest, TheIceFieldShowsPaleBlueIceAheadOfTheWarpArrival) {
    ASSERT_TRUE(LoadScene("Ice Field", 200));
    Frames(60);
    Capture("ice-field.png");
    const int sky = Sky();
    auto ice = [&](Rgb p) { return p.b > p.r + 10 && p.sum() > sky + 90; };
    // The seeded field's two biggest rocks in view.
    std::vector<Transform*> rocks;
    for (Transform* t : GameObject::Find("Ice Field Rocks")->transform()->children()) {
        Vector3 s = Camera::main()->WorldToScreenPoint(t->position());
        if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < kW && s.y < kH) rocks.push_back(t);
    }
    ASSERT_GE(rocks.size(), 2u);
    std::sort(rocks.begin(), rocks.end(), [](Transform* a, Transform* b) {
        return a->localScale().x > b->localScale().x;
    });
    for (size_t i = 0; i < 2; ++i) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(rocks[i]->position());
        EXPECT_GT(Count(s, 4, ice), 30) << rocks[i]->name();
    }
}

// The harvester 120 units ahead of the arrival, broadside on, as the escort closes on it: its
// blue-grey hull against the field, the violet crystals beyond.
TEST_F(PatrolSceneShotTest, TheIceFieldShowsTheHarvesterAndTheVolatileCrystals) {
    ASSERT_TRUE(LoadScene("Ice Field", 200));
    GameObject* harvester = Instantiate("Harvester", Vector3{-25, 6, 120}, Quaternion::Euler(0, 70, 0));
    ASSERT_NE(harvester, nullptr);
    Frames(60);
    Capture("ice-field-harvester.png");
    const int sky = Sky();
    Vector3 s = Camera::main()->WorldToScreenPoint(harvester->transform()->position());
    ASSERT_GT(s.z, 0);
    auto hull = [&](Rgb p) { return p.sum() > sky + 150 && std::abs(p.r - p.b) < 60; };
    EXPECT_GT(Count(s, 10, hull), 60);
    auto violet = [](Rgb p) { return p.b > p.g + 60 && p.r > p.g + 30; };
    int crystals = 0;
    for (GameObject* c : GameObject::FindGameObjectsWithTag("VolatileForHarvesting")) {
        const Vector3 at = Camera::main()->WorldToScreenPoint(c->transform()->position());
        if (at.z > 0 && Count(at, 3, violet) > 3) ++crystals;
    }
    EXPECT_GE(crystals, 1);
}

TEST_F(PatrolSceneShotTest, TheAsteroidFieldShowsItsAmberBillboards) {
    ASSERT_TRUE(LoadScene("Asteroids with billboards", 200));
    Frames(60);
    Capture("asteroids-billboards.png");
    auto amber = [](Rgb p) { return p.r > 120 && p.r > p.b + 60 && p.g > p.b + 30; };
    for (const char* board : {"Billboard Left", "Billboard Right"}) {
        Vector3 s;
        ASSERT_TRUE(Screen(board, s)) << board;
        EXPECT_GT(Count(s, 3, amber), 10) << board;
    }
}

TEST_F(PatrolSceneShotTest, TheFreighterWreckShowsItsBrokenHullAhead) {
    ASSERT_TRUE(LoadScene("Freighter Wreck", 200));
    Frames(60);
    Capture("freighter-wreck.png");
    const int sky = Sky();
    auto hull = [&](Rgb p) { return p.sum() > sky + 120; };
    for (const char* part : {"Freighter Wreck/Forward Hull", "Freighter Wreck/Aft Hull"}) {
        Vector3 s;
        ASSERT_TRUE(Screen(part, s)) << part;
        EXPECT_GT(Count(s, 4, hull), 40) << part;
    }
}

}  // namespace
