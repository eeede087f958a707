// The small visual-effect behaviours: hiding after a while, build flags, blinking lights and
// the pooled shock wave, driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "alloc/AllocationCounter.h"
#include "flight/AnimateBeam.h"
#include "flight/BlinkColours.h"
#include "flight/Blinker.h"
#include "flight/ParticleRotationToWorld.h"
#include "flight/RandomBlinker.h"
#include "flight/RandomEnable.h"
#include "flight/damage/DespawnChildren.h"
#include "flight/pool/Pool.h"
#include "flight/DeactivateAfterDelay.h"
#include "flight/HideAfter.h"
#include "flight/Pulsewave.h"
#include "flight/RandomiseAudio.h"
#include "flight/RemoveIf.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/scene/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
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

TEST_F(EffectBehavioursTest, RandomBlinkerStartsDarkKeepsEachPhaseInItsBoundsAndIsLitWhenOff) {
    GameObject* light = GameObject::Create("Light");
    GameObject* lamp = GameObject::Create("Lamp");
    light->SetActive(false);
    auto* b = light->AddComponent<RandomBlinker>();
    b->blinkObjects = {Ref<GameObject>(lamp)};
    b->minOnDuration = 0.1f;
    b->maxOnDuration = 0.3f;
    b->minOffDuration = 0.4f;
    b->maxOffDuration = 0.6f;
    Random::InitState(1);
    light->SetActive(true);
    EXPECT_FALSE(lamp->activeSelf());  // each cycle begins dark
    // Sampled at 10 ms for 6 s: every phase but the cut last one lies in its bounds, and the
    // phases are not all alike.
    float minOn = 9, maxOn = 0, minOff = 9, maxOff = 0, run = 0;
    bool was = false;
    int phases = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1, 0.01f);
        run += 0.01f;
        if (lamp->activeSelf() == was) continue;
        (was ? minOn : minOff) = std::min(was ? minOn : minOff, run);
        (was ? maxOn : maxOff) = std::max(was ? maxOn : maxOff, run);
        was = lamp->activeSelf();
        run = 0;
        ++phases;
    }
    EXPECT_GE(phases, 14);  // about 6 s / 0.7 s a cycle, two phases each
    EXPECT_GE(minOn, 0.1f - 0.011f);
    EXPECT_LE(maxOn, 0.3f + 0.011f);
    EXPECT_GE(minOff, 0.4f - 0.011f);
    EXPECT_LE(maxOff, 0.6f + 0.011f);
    EXPECT_GT(maxOff - minOff, 0.03f);
    // The lamp's times come from its own generator: the world's sequence is untouched.
    EXPECT_EQ(Random::generator().NextU64(), Rng(1).NextU64());
    const long long before = alloc::Now();  // warm now
    Seconds(2, 0.01f);
    EXPECT_EQ(alloc::Now() - before, 0);

    b->set_enabled(false);
    EXPECT_TRUE(lamp->activeSelf());
    Seconds(1);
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

// A beam's texture: scrolled along the line from its offset, tiled, and stepped once round its
// frames by Animate(), on the line's own material copy.
TEST_F(EffectBehavioursTest, AnimateBeamScrollsTilesAndStepsItsFramesOnItsOwnMaterial) {
    auto shared = std::make_shared<Material>();
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(std::make_shared<Texture>("Frame" + std::to_string(i), 4, 4));
    auto make = [&](const char* name, bool uv) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* line = go->AddComponent<LineRenderer>();
        line->set_sharedMaterial(shared);
        auto* a = go->AddComponent<AnimateBeam>();
        a->BeamFrames = frames;
        a->AnimateUV = uv;
        a->UVTime = 2;
        a->initialBeamOffset = 0.25f;
        a->tiling = 4;
        a->FrameStep = 0.1f;
        go->SetActive(true);
        return a;
    };
    AnimateBeam* scroll = make("Scrolling", true);
    AnimateBeam* stepped = make("Stepped", false);
    Frames(1);
    const double t0 = Time::time;
    Seconds(0.5f);
    Material* sm = scroll->GetComponent<LineRenderer>()->material().get();
    EXPECT_NEAR(sm->mainTextureOffset().x, float(Time::time * 2) + 0.25f, 1e-4f);
    EXPECT_GT(Time::time - t0, 0.45);
    EXPECT_EQ(sm->mainTextureScale().x, 4);
    EXPECT_EQ(sm->mainTexture(), nullptr);  // a scrolling beam keeps its own texture

    Material* fm = stepped->GetComponent<LineRenderer>()->material().get();
    EXPECT_EQ(fm->mainTexture(), frames[0]);
    stepped->Animate();
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {  // 0.4 s in 10 ms frames: frames 0, 1, 2 and no further
        Frames(1, 0.01f);
        const int f = stepped->frame();
        EXPECT_EQ(fm->mainTexture(), frames[size_t(f)]);
        if (seen.empty() || seen.back() != f) seen.push_back(f);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stepped->FrameTimerID, -1);
    EXPECT_EQ(shared->mainTexture(), nullptr);  // the shared material is untouched
    EXPECT_EQ(shared->mainTextureOffset().x, 0);
}

TEST_F(EffectBehavioursTest, BlinkColoursAlternatesItsImagesColour) {
    GameObject* go = GameObject::Create("Warning");
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    auto* b = go->AddComponent<BlinkColours>();
    b->image = image;
    b->colorOn = {1, 0, 0, 1};
    b->colorOff = {0.2f, 0, 0, 1};
    b->onDuration = 0.3f;
    b->offDuration = 0.2f;
    go->SetActive(true);
    int on = 0, changes = 0;
    float was = 1;
    for (int i = 0; i < 95; ++i) {  // 1.9 s: four beats lit 0.3 s each, the last dark by 1.8 s
        Frames(1, 0.02f);
        on += image->color.r == 1;
        changes += image->color.r != was;
        was = image->color.r;
    }
    EXPECT_NEAR(on, 60, 2);
    EXPECT_EQ(changes, 7);
}

// Each enabling picks one of the listed variants and one of the prefixed children's components of
// the named type; a picked index lands on each variant about as often, empty entries included.
TEST_F(EffectBehavioursTest, RandomEnablePicksOneVariantOfTheListAndOfTheNamedComponents) {
    GameObject* ship = GameObject::Create("Ship");
    ship->SetActive(false);
    auto* r = ship->AddComponent<RandomEnable>();
    std::vector<MeshRenderer*> stripes;
    for (int i = 0; i < 3; ++i) {
        GameObject* s = GameObject::Create("Stripe");
        s->transform()->SetParent(ship->transform(), false);
        stripes.push_back(s->AddComponent<MeshRenderer>());
        r->components.emplace_back(stripes.back());
    }
    r->components.emplace_back(nullptr);  // an empty entry: a draw of it leaves every stripe off
    std::vector<LineRenderer*> lamps;
    for (const char* name : {"Lamp A", "Lamp B", "Lantern"}) {
        GameObject* l = GameObject::Create(name);
        l->transform()->SetParent(stripes[0]->transform(), false);
        lamps.push_back(l->AddComponent<LineRenderer>());
    }
    r->gameObjectNamePrefix = "Lamp";
    r->componentType = "LineRenderer";
    int stripeCounts[4] = {}, lampCounts[2] = {};
    for (int i = 0; i < 400; ++i) {
        ship->SetActive(true);
        int lit = 0, which = 3;
        for (int k = 0; k < 3; ++k)
            if (stripes[size_t(k)]->enabled()) ++lit, which = k;
        ASSERT_LE(lit, 1);
        ++stripeCounts[which];
        ASSERT_NE(lamps[0]->enabled(), lamps[1]->enabled());
        ++lampCounts[lamps[0]->enabled() ? 0 : 1];
        EXPECT_TRUE(lamps[2]->enabled());  // not of the prefix: untouched
        ship->SetActive(false);
    }
    for (int c : stripeCounts) EXPECT_NEAR(c, 100, 35);
    for (int c : lampCounts) EXPECT_NEAR(c, 200, 45);
}

TEST_F(EffectBehavioursTest, ParticleRotationToWorldTakesTheWorldRotationInRadians) {
    GameObject* ship = GameObject::Create("Ship");
    ship->transform()->set_rotation(Quaternion::Euler({0, 90, 0}));
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetParent(ship->transform(), false);
    sparks->transform()->set_localRotation(Quaternion::Euler({30, 0, 0}));
    auto* ps = sparks->AddComponent<ParticleSystem>();
    sparks->AddComponent<ParticleRotationToWorld>();
    Frames(1);
    EXPECT_NEAR(ps->startRotationX, 30 * 3.14159265f / 180, 1e-3f);
    EXPECT_NEAR(ps->startRotationY, 3.14159265f / 2, 1e-3f);
    EXPECT_NEAR(ps->startRotationZ, 0, 1e-3f);
}

// A wreck destroyed with pooled effects hung on it: they go back into the pool whole, out or
// parked, with no destroyed-instead-of-recycled warning, and the pool hands them out again.
TEST_F(EffectBehavioursTest, DespawnChildrenSavesThePooledEffectsOfADestroyedObject) {
    GameObject::Create("Pool")->AddComponent<Pool>();
    GameObject* wreck = GameObject::Create("Wreck");
    wreck->AddComponent<DespawnChildren>();
    const TemplateRef flash{"WarpInFlash"};
    GameObject* out = Pool::Instance->Spawn(flash);
    GameObject* parked = Pool::Instance->Spawn(flash);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(parked, nullptr);
    out->transform()->SetParent(wreck->transform(), false);
    parked->transform()->SetParent(wreck->transform(), false);
    parked->SetActive(false);
    Frames(1);
    Destroy(wreck);
    Frames(2);
    EXPECT_EQ(GameObject::Find("Wreck"), nullptr);
    for (GameObject* go : {out, parked}) {
        ASSERT_TRUE(Ref<GameObject>(go)) << "destroyed with the wreck";
        EXPECT_TRUE(Pool::Instance->Holds(go));
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), Pool::Instance->transform());
    }
    EXPECT_FALSE(log.Contains("destroyed instead of recycled"));
    // Without it the same effect dies with its holder, and the pool says so.
    GameObject* plain = GameObject::Create("Plain");
    GameObject* lost = Pool::Instance->Spawn(flash);
    lost->transform()->SetParent(plain->transform(), false);
    Destroy(plain);
    Frames(2);
    EXPECT_TRUE(log.Contains("WarpInFlash") && log.Contains("destroyed instead of recycled"));
}

}  // namespace
