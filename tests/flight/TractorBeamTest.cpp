// The harvester's tractor beam reaching for crystals, and the pile it fills.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alloc/AllocationCounter.h"
#include "flight/GrowingPile.h"
#include "flight/HarvesterTractorBeam.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/engine/scene/Templates.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class TractorBeamTest : public test::WorldTest {
protected:
    // A beam at the origin reaching up (+Y), line width 4, with a hum and a pile; one crystal.
    void Make() {
        crystal = GameObject::Create("Crystal");
        crystal->set_tag("VolatileForHarvesting");
        crystal->transform()->set_position({0, 1000, 0});  // out of reach until placed
        GameObject* hold = GameObject::Create("Hold");
        hold->transform()->set_localPosition({0, -5, 0});
        pile = hold->AddComponent<GrowingPile>();
        pile->startingDepth = 2;
        GameObject* go = GameObject::Create("Beam");
        line = go->AddComponent<LineRenderer>();
        line->widthMultiplier = 4;
        hum = go->AddComponent<AudioSource>();
        hum->clip = AudioClip::Create("Hum", 2);
        hum->loop = true;
        go->SetActive(false);
        beam = go->AddComponent<HarvesterTractorBeam>();
        beam->growingPile = Ref<GrowingPile>(pile);
        go->SetActive(true);
        Frames(1);
    }
    // The crystal at a distance and an angle off the beam's up direction, in the X-Y plane.
    void Place(float distance, float degrees) {
        const float r = degrees * 3.14159265f / 180;
        crystal->transform()->set_position(Vector3{std::sin(r), std::cos(r), 0} * distance);
        Frames(1);
    }

    GameObject* crystal = nullptr;
    GrowingPile* pile = nullptr;
    LineRenderer* line = nullptr;
    AudioSource* hum = nullptr;
    HarvesterTractorBeam* beam = nullptr;
};

TEST_F(TractorBeamTest, WidthIsFullTo200FallsToNothingAt250AndIsOffOutsideRangeOrAngle) {
    Make();
    struct Case {
        float distance, degrees;
        bool on;
        float width;  // of the line, fullWidth 4; the hum's volume is width / 4
    } cases[] = {
        {50, 0, true, 4},     {200, 0, true, 4}, {225, 0, true, 2}, {249, 10, true, 0.08f},
        {251, 0, false, 0},   {150, 44, true, 4}, {150, 46, false, 0}, {150, -44, true, 4},
        {150, 180, false, 0}, {300, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " at " + std::to_string(c.degrees));
        Place(c.distance, c.degrees);
        EXPECT_EQ(line->enabled(), c.on);
        EXPECT_EQ(hum->isPlaying(), c.on);
        EXPECT_EQ(beam->target(), c.on ? crystal : nullptr);
        if (!c.on) continue;
        EXPECT_NEAR(line->widthMultiplier, c.width, 0.01f);
        EXPECT_NEAR(hum->volume, c.width / 4, 0.01f);
        EXPECT_NEAR((line->GetPosition(1) - crystal->transform()->position()).magnitude(), 0, 1e-3f);
    }
}

TEST_F(TractorBeamTest, HoldingFillsThePileAndThePileClampsItsHeight) {
    Make();
    EXPECT_NEAR(pile->transform()->localPosition().y, -7, 1e-4f);  // buried 2 below its place
    Place(100, 0);
    const long long before = alloc::Now();
    Seconds(10, 1.0f / 50);
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_NEAR(pile->heightPercentage(), 0.2f, 0.005f);  // 0.02 a second
    EXPECT_NEAR(pile->transform()->localPosition().y, -6.6f, 0.01f);
    Place(400, 0);
    Seconds(5);
    EXPECT_NEAR(pile->heightPercentage(), 0.2f, 0.005f);  // out of reach: no growth

    pile->SetHeight(1.5f);
    EXPECT_FLOAT_EQ(pile->heightPercentage(), 1);
    EXPECT_NEAR(pile->transform()->localPosition().y, -5, 1e-4f);
    pile->AddHeight(-3);
    EXPECT_FLOAT_EQ(pile->heightPercentage(), 0);
    EXPECT_NEAR(pile->transform()->localPosition().y, -7, 1e-4f);
}

using TractorBeamContentTest = test::WorldTest;

// The shipped harvester: each arm's beam reaches out to its own side only, and fills the hold.
TEST_F(TractorBeamContentTest, TheHarvesterReachesSidewaysForCrystalsAndFillsItsHold) {
    GameObject* left = GameObject::Create("Crystal Left");
    left->set_tag("VolatileForHarvesting");
    left->transform()->set_position({-80, 0, 45});
    GameObject* ahead = GameObject::Create("Crystal Ahead");
    ahead->set_tag("VolatileForHarvesting");
    ahead->transform()->set_position({8, 0, 150});
    GameObject* h = Instantiate("Harvester", Vector3{0, 0, 0}, Quaternion::identity());
    ASSERT_NE(h, nullptr);
    Frames(2);
    auto beam = [h](const char* name) {
        const Transform* t = h->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<HarvesterTractorBeam>() : nullptr;
    };
    auto* beamL = beam("Beam Left");
    auto* beamR = beam("Beam Right");
    auto* pile = h->GetComponentInChildren<GrowingPile>();
    ASSERT_NE(beamL, nullptr);
    ASSERT_NE(beamR, nullptr);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(beamL->target(), left);
    EXPECT_EQ(beamR->target(), nullptr);  // the nearest to it is dead ahead: outside 45 degrees
    Seconds(5);
    EXPECT_NEAR(pile->heightPercentage(), 0.1f, 0.01f);
    EXPECT_FALSE(log.CountAtLeast(LogLevel::Warning)) << log.lines().front().message;
}

}  // namespace
