#include <gtest/gtest.h>

#include <cmath>

#include "CockpitFixture.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace plat;
using IconState = radarTracked::IconState;

namespace {

class RadarTest : public test::CockpitTest {
protected:
    RadarTest() {
        rad->onscreen = std::make_shared<Material>();
        rad->offscreen = std::make_shared<Material>();
        rad->selectedOffscreen = std::make_shared<Material>();
        rad->locking = std::make_shared<Material>();
    }
    const radar::BlipInfo& Blip(const radarTracked* t) {
        for (auto& b : rad->Blips())
            if (b.tracked.get() == t) return b;
        throw std::runtime_error("no blip");
    }
    Material* Mat(const radarTracked* t) { return Blip(t).rend->sharedMaterial().get(); }
};

TEST_F(RadarTest, TheConeEdgeAndTheClampedDistances) {
    radarTracked* in = Item("in", Team::Friend, At(26, 1000));
    radarTracked* out = Item("out", Team::Friend, At(27, 1000));
    radarTracked* near = Item("near", Team::Friend, At(0, 100));
    radarTracked* far = Item("far", Team::Friend, At(-20, 2000));
    radarTracked* behind = Item("behind", Team::Friend, At(180, 2000));
    Step();
    EXPECT_NEAR(rad->angle_to_edge, 26.565f, 1e-3f);
    EXPECT_EQ(in->iconState, IconState::Onscreen);
    EXPECT_EQ(out->iconState, IconState::Offscreen);
    EXPECT_NEAR(Blip(near).blipTranform->localPosition().magnitude(), 200, 1e-3f);
    EXPECT_NEAR(Blip(far).blipTranform->localPosition().magnitude(), 800, 1e-2f);
    EXPECT_NEAR(Blip(near).blipTranform->localScale().x, 24, 1e-4f);
    // Departs from the plain size 24 at distance: shown at 800 it would be 1.7 degrees across,
    // too thin to see on a flat screen, so it keeps 4 degrees.
    EXPECT_NEAR(2 * std::atan(Blip(in).blipTranform->localScale().x / 2 / 800) * 57.29578f, 4, 0.01f);
    EXPECT_TRUE(Blip(in).rend->enabled());

    // A rim arrow sits on the cone's edge, at the screen distance plus its small offset.
    const radar::BlipInfo& arrow = Blip(out);
    const Vector3 p = arrow.blipTranform->localPosition();
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), p), rad->angle_to_edge, 1e-2f);
    EXPECT_GE(p.magnitude(), 1.0f - 1e-5f);
    EXPECT_LE(p.magnitude(), 1.05f + 1e-5f);
    // Far away it is half as wide; straight behind it flattens to half again.
    EXPECT_NEAR(Blip(behind).blipTranform->localScale().x, 0.1f, 1e-5f);
    EXPECT_NEAR(Blip(behind).blipTranform->localScale().y, 0.05f, 1e-5f);

    // An item at the radar's origin has no direction; it is drawn dead ahead, not as NaN.
    radarTracked* onTop = Item("onTop", Team::Friend, Vector3::zero());
    Step();
    EXPECT_EQ(onTop->iconState, IconState::Onscreen);
    EXPECT_NEAR(Blip(onTop).blipTranform->localPosition().z, 200, 1e-3f);

    in->set_VisibleOnRadar(false);
    Step();
    EXPECT_EQ(in->iconState, IconState::Unknown);
    EXPECT_FALSE(Blip(in).rend->enabled());
}

TEST_F(RadarTest, MaterialsAreSharedPerStateAndColourAndTheTargetShowsItsLockStrip) {
    radarTracked* a = Item("a", Team::Enemy, At(0, 1000));
    radarTracked* b = Item("b", Team::Enemy, At(-5, 1000));
    radarTracked* red = Item("red", Team::Enemy, At(-10, 900));
    radarTracked* aside = Item("aside", Team::Enemy, At(90, 900));
    red->blipColor = Color::red();
    Step();
    EXPECT_EQ(Mat(a), Mat(b));
    EXPECT_NE(Mat(a), Mat(red));
    EXPECT_EQ(Mat(red)->color(), Color::red());
    EXPECT_NE(Mat(a), rad->onscreen.get());  // a coloured copy, not the template

    gazer->set_Target(a);
    std::vector<float> frames;
    for (int i = 0; i < 9; ++i) {
        Step();
        EXPECT_EQ(a->iconState, IconState::Locking);
        frames.push_back(Mat(a)->mainTextureOffset().x / 0.125f);
    }
    // The lock grows by 1/8 a frame: strip frames trunc(p * 7), then 7 once locked.
    const std::vector<float> expected = {0, 1, 2, 3, 4, 5, 6, 7, 7};
    EXPECT_EQ(frames, expected);
    EXPECT_NE(Mat(a), Mat(b));  // its own copy while locking

    // Leaving the Locking state gives the shared material back.
    gazer->set_Target(aside);
    Step();
    EXPECT_EQ(a->iconState, IconState::Onscreen);
    EXPECT_EQ(Mat(a), Mat(b));
    EXPECT_EQ(aside->iconState, IconState::SelectedOffscreen);

    // A colour change shows at the next change of state.
    b->blipColor = Color::green();
    Step();
    EXPECT_EQ(Mat(b)->color(), Color::white());
    gazer->set_Target(b);
    Step();
    EXPECT_EQ(Mat(b)->color(), Color::green());
}

TEST_F(RadarTest, TheAlarmSoundsForNewEnemiesOnlyAndIsNotRestarted) {
    auto* alarm = ship->AddComponent<AudioSource>();
    alarm->clip = AudioClip::Create("alarm", 2);
    rad->alarmAudioSource = alarm;
    Item("there", Team::Enemy, At(0, 500));
    Step();
    EXPECT_FALSE(alarm->isPlaying());
    Item("friend", Team::Friend, At(0, 600));
    Step();
    EXPECT_FALSE(alarm->isPlaying());
    Item("new", Team::Enemy, At(40, 600));
    Step();
    EXPECT_TRUE(alarm->isPlaying());
    Step(8);
    const float t = alarm->time();
    EXPECT_GT(t, 0);
    Item("another", Team::Enemy, At(80, 600));
    Step();
    EXPECT_GT(alarm->time(), t);
}

// A radar that goes takes its blips and lets its items go, so a new radar shows every one once.
TEST_F(RadarTest, ARadarThatGoesLetsItsItemsGoToTheNext) {
    std::vector<Ref<GameObject>> blips;
    for (int i = 0; i < 5; ++i) Item("item", Team::Enemy, At(float(i) * 10, 500));
    Step();
    for (auto& b : rad->Blips()) blips.emplace_back(b.blip.get());
    ASSERT_EQ(blips.size(), 5u);
    Destroy(rad->gameObject());
    Step();
    for (auto& b : blips) EXPECT_FALSE(b);
    auto* next = GameObject::Create("Radar2")->AddComponent<radar>();
    Step();
    EXPECT_EQ(next->Blips().size(), 5u);
}

TEST_F(RadarTest, AnAskForTheUnknownStateFails) {
    EXPECT_THROW(rad->GetCachedMaterial(IconState::Unknown, Color::white()), std::out_of_range);
}

}  // namespace
