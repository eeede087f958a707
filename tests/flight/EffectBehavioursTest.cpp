// The small visual-effect behaviours: hiding after a while, build flags, blinking lights and
// the pooled shock wave, driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "alloc/AllocationCounter.h"
#include "flight/Blinker.h"
#include "flight/DeactivateAfterDelay.h"
#include "flight/HideAfter.h"
#include "flight/Pulsewave.h"
#include "flight/RandomiseAudio.h"
#include "flight/RemoveIf.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/scene/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/xr/Headset.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class EffectBehavioursTest : public test::WorldTest {};

TEST_F(EffectBehavioursTest, HideAfterHidesWithinItsDelayAndASpawnCancelsTheEarlierHide) {
    GameObject* go = GameObject::Create("Flash");
    auto* h = go->AddComponent<HideAfter>();
    h->minDelay = 1;
    h->maxDelay = 1.5f;
    Seconds(0.9f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.7f);  // 1.6 s: past the longest delay
    EXPECT_FALSE(go->activeSelf());

    // Spawned again at 0.0 and at 0.8 s: the first spawn's hide (due 1..1.5 s) must not fire,
    // the object stays until at least 1.8 s.
    h->OnSpawned();
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.8f);
    h->OnSpawned();
    Seconds(0.95f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectBehavioursTest, RemoveIfFlagsChooseForTheDesktopBuild) {
    struct Case {
        const char* flag;
        bool RemoveIf::*field;
        bool withoutHeadset, withHeadset;
    } cases[] = {
        {"pc", &RemoveIf::pc, true, true},
        {"notMovie", &RemoveIf::notMovie, true, true},
        {"notDesktopStore", &RemoveIf::notDesktopStore, true, true},
        {"monitor", &RemoveIf::monitor, true, false},
        {"vr", &RemoveIf::vr, false, true},
        {"android", &RemoveIf::android, false, false},
        {"movie", &RemoveIf::movie, false, false},
        {"desktopStore", &RemoveIf::desktopStore, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        RemoveIf r;
        r.*c.field = true;
        EXPECT_EQ(r.Holds(false), c.withoutHeadset);
        EXPECT_EQ(r.Holds(true), c.withHeadset);
    }
    EXPECT_FALSE(RemoveIf{}.Holds(false));
    EXPECT_FALSE(RemoveIf{}.Holds(true));

    // In a world, without a headset: destroyed, deactivated, or kept.
    GameObject* gone = GameObject::Create("HeadsetOnly");
    gone->AddComponent<RemoveIf>()->monitor = true;
    GameObject* off = GameObject::Create("Disabled");
    auto* r = off->AddComponent<RemoveIf>();
    r->pc = true;
    r->disableInsteadOfRemove = true;
    GameObject* kept = GameObject::Create("HeadsetPrompt");
    kept->AddComponent<RemoveIf>()->vr = true;
    Frames(2);
    EXPECT_EQ(GameObject::Find("HeadsetOnly"), nullptr);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(kept->activeSelf());

    Headset::Get().SetPresent(true);
    Headset::Get().SetVrEnabled(true);
    Frames(1);
    GameObject* flat = GameObject::Create("FlatOnly");
    flat->AddComponent<RemoveIf>()->vr = true;
    Frames(2);
    EXPECT_EQ(GameObject::Find("FlatOnly"), nullptr);
}

TEST_F(EffectBehavioursTest, BlinkerKeepsItsBeatAndAllocatesNothing) {
    GameObject* station = GameObject::Create("Station");
    GameObject* lamp = GameObject::Create("Lamp");
    GameObject* lamp2 = GameObject::Create("Lamp2");
    station->SetActive(false);  // enabled once set up, as a scene loads it
    auto* b = station->AddComponent<Blinker>();
    b->blinkObjects = {Ref<GameObject>(lamp), Ref<GameObject>(lamp2)};
    b->onDuration = 0.25f;
    b->offDuration = 0.75f;
    station->SetActive(true);
    Seconds(2.1f, 0.02f);  // two beats to warm up; now lit, 0.15 s before going dark
    // Sampled at 20 ms for 3 s: on 0.25 s of every second, lamps together.
    int litFrames = 0, changes = 0;
    bool was = true;
    const long long before = alloc::Now();
    for (int i = 0; i < 150; ++i) {
        Frames(1, 0.02f);
        EXPECT_EQ(lamp->activeSelf(), lamp2->activeSelf());
        litFrames += lamp->activeSelf();
        changes += lamp->activeSelf() != was;
        was = lamp->activeSelf();
    }
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_NEAR(litFrames, 150 / 4, 3);
    EXPECT_EQ(changes, 6);  // three flashes, each on and off

    b->set_enabled(false);
    const bool frozen = lamp->activeSelf();
    Seconds(2);
    EXPECT_EQ(lamp->activeSelf(), frozen);
    b->set_enabled(true);  // starts again lit
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(EffectBehavioursTest, PulsewaveGrowsAndFadesFromEachSpawn) {
    GameObject* go = GameObject::Create("Wave");
    auto* mr = go->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>();
    mat->SetColor("_TintColor", {0.5f, 0.7f, 1, 0.8f});
    mr->set_sharedMaterial(mat);
    auto* w = go->AddComponent<Pulsewave>();
    w->solidTime = 0.5f;
    w->fadeOutTime = 1;
    w->ScaleSize = 60;
    Seconds(3);  // an old wave: full size and clear
    w->OnSpawned();
    struct Sample {
        float at, scale, alpha;
    } samples[] = {{0.25f, 10, 0.8f}, {0.5f, 20, 0.8f}, {1.0f, 40, 0.4f}, {1.5f, 60, 0}, {2.5f, 60, 0}};
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        Seconds(s.at - now, 1.0f / 100);
        now = s.at;
        EXPECT_NEAR(go->transform()->localScale().x, s.scale, 1.0f);
        EXPECT_NEAR(mr->material()->GetColor("_TintColor").a, s.alpha, 0.02f);
    }
    EXPECT_FLOAT_EQ(mat->GetColor("_TintColor").a, 0.8f);  // the shared material is untouched
    const long long before = alloc::Now();
    w->OnSpawned();
    Seconds(1);
    EXPECT_EQ(alloc::Now() - before, 0);
}

// The shipped station's beacons at the hangar mouth: lit a quarter of the time, all four at once.
TEST_F(EffectBehavioursTest, TheStationsBeaconsBlinkTogether) {
    ASSERT_TRUE(LoadScene("Base"));
    GameObject* beacons = GameObject::Find("Station/Beacons");
    ASSERT_NE(beacons, nullptr);
    ASSERT_NE(beacons->GetComponent<Blinker>(), nullptr);
    const Transform* lamps = beacons->transform();
    ASSERT_EQ(lamps->childCount(), 4);
    int lit = 0;
    for (int i = 0; i < 200; ++i) {  // 4 s at 50 frames a second
        Frames(1, 0.02f);
        const bool on = lamps->GetChild(0)->gameObject()->activeSelf();
        for (int k = 1; k < 4; ++k) EXPECT_EQ(lamps->GetChild(k)->gameObject()->activeSelf(), on);
        lit += on;
    }
    EXPECT_NEAR(lit, 50, 3);
}

// A glow held by refreshes: lit while shots come at least once a second, out 1 s after the last.
TEST_F(EffectBehavioursTest, DeactivateAfterDelayStaysWhileRefreshedAndGoesADelayAfterTheLast) {
    GameObject* go = GameObject::Create("Glow");
    auto* d = go->AddComponent<DeactivateAfterDelay>();
    d->deactivateDelay = 1;
    for (int shot = 0; shot < 4; ++shot) {  // a shot every 0.9 s
        d->Refresh();
        Seconds(0.9f, 0.02f);
        EXPECT_TRUE(go->activeSelf()) << shot;
    }
    d->Refresh();
    Seconds(0.96f, 0.02f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.08f, 0.02f);
    EXPECT_FALSE(go->activeSelf());
    d->Refresh();  // the next shot shows it again
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.5f, 0.02f);
    EXPECT_TRUE(go->activeSelf());
}

// The shipped ship blast: a new pitch and volume within its bounds each time it is shown.
TEST_F(EffectBehavioursTest, TheShipBlastVariesItsPitchAndVolumeOnEachShowing) {
    GameObject* blast = Instantiate("ShipExplosion", Vector3{0, 0, 0}, Quaternion::identity());
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(blast->GetComponent<RandomiseAudio>(), nullptr);
    auto* sound = blast->GetComponent<AudioSource>();
    float lowest = 2, highest = 0;
    for (int i = 0; i < 20; ++i) {
        blast->SetActive(false);
        blast->SetActive(true);
        EXPECT_GE(sound->pitch, 1.0f);
        EXPECT_LE(sound->pitch, 1.15f);
        EXPECT_GE(sound->volume, 0.85f);
        EXPECT_LE(sound->volume, 1.0f);
        lowest = std::min(lowest, sound->pitch);
        highest = std::max(highest, sound->pitch);
    }
    EXPECT_GT(highest - lowest, 0.05f);  // it does vary
}

}  // namespace
