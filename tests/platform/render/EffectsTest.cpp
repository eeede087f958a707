/*
 * Runs particle systems, trails and lightning bolts through simulated time and reads back what
 * they report at chosen moments. The objects come from scene JSON or are made in code, and the
 * three tests advance them with the fixture's Step, so the expected values follow from counting
 * 0.25 s frames. Stages within a test build on each other: a later check relies on the state and
 * elapsed time left by the earlier ones, so adding or removing a step shifts what comes after it.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

class EffectsTest : public test::WorldTest {
protected:
    // A quarter second is exact in binary floating point, so four steps make 1 s without rounding
    // and a check can sit right on a boundary.
    void Step(int n = 1) { Frames(n, 0.25f); }
};

TEST_F(EffectsTest, ParticleSystemPlaysForDurationPlusLifetimeUnlessLooping) {
    ASSERT_EQ(rendertest::Activate(R"({"objects": [
        {"name": "Explosion", "components": [{"type": "ParticleSystem", "duration": 1, "loop": false, "startLifetime": 0.5,
                                              "startSize": 3, "startRotation": 1.5, "emissionRate": 40}],
         "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}]})"),
              "");
    auto* boom = GameObject::Find("Explosion")->GetComponent<ParticleSystem>();
    auto* sparks = GameObject::Find("Explosion/Sparks")->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(boom->startSize, 3);
    EXPECT_FLOAT_EQ(boom->startRotation(), 1.5f);
    EXPECT_FLOAT_EQ(boom->emissionRate, 40);
    EXPECT_TRUE(boom->isPlaying());  // on awake
    EXPECT_FALSE(sparks->isPlaying());
    // 0.75 s in, one frame short of the 1 s duration.
    Step(3);
    EXPECT_TRUE(boom->isEmitting());
    Step();  // 1 s: the cycle is over, the last particles live on
    EXPECT_FALSE(boom->isEmitting());
    EXPECT_TRUE(boom->isPlaying());
    Step();
    EXPECT_TRUE(boom->isPlaying());
    Step();  // 1.5 s
    EXPECT_FALSE(boom->isPlaying());
    EXPECT_TRUE(boom->isStopped());

    // Play reaches the children; a looping one plays until stopped, and stopped it is not playing
    // though its particles fade out over their lifetime.
    boom->Play();
    EXPECT_TRUE(sparks->isPlaying());
    // 10 s in all. Sparks sets no "loop" in the scene, so this relies on looping being the
    // default.
    Step(40);
    EXPECT_TRUE(sparks->isPlaying());
    sparks->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_FALSE(sparks->isStopped());
    // 19 frames make 4.75 s, which leaves the last particles one more frame to live.
    Step(19);
    EXPECT_FALSE(sparks->isStopped());
    Step();  // its 5 s lifetime
    EXPECT_TRUE(sparks->isStopped());
    // Clear removes the particles that Stop would leave fading, so the system counts as stopped
    // without a step in between.
    sparks->Play(false);
    sparks->Stop(false);
    sparks->Clear(false);
    EXPECT_TRUE(sparks->isStopped());

    // Paused game: the effect's clock stands still; reactivation plays it again on awake.
    boom->Play();
    // At normal speed these 20 frames would be 5 s, well past the 1.5 s the explosion lasts.
    Time::timeScale = 0;
    Step(20);
    EXPECT_TRUE(boom->isEmitting());
    Time::timeScale = 1;
    boom->gameObject()->SetActive(false);
    EXPECT_FALSE(boom->isPlaying());
    boom->gameObject()->SetActive(true);
    EXPECT_TRUE(boom->isPlaying());
    EXPECT_FLOAT_EQ(boom->time(), 0);
}

TEST_F(EffectsTest, TrailDropsPointsAsItMovesAgesThemAndClears) {
    GameObject* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->minVertexDistance = 1;
    // The positions are z = 0, 0.5, 1 and 1.5, one frame apart. Points are laid at 0 and 1; 1.5 is
    // too close to the last one to add another.
    for (int i = 0; i < 4; ++i) {
        go->transform()->set_position({0, 0, float(i) * 0.5f});
        Step();
    }
    EXPECT_EQ(trail->positionCount(), 2);  // every metre
    EXPECT_EQ(trail->GetPosition(1), (Vector3{0, 0, 1}));
    trail->emitting = false;
    // With emitting off the jump to z = 10 adds no point, while the old ones keep ageing. Three
    // frames later the first is 1.5 s old and gone, the second 1 s old and still held.
    go->transform()->set_position({0, 0, 10});
    Step(3);
    EXPECT_EQ(trail->positionCount(), 1);  // the first one aged out
    Step(2);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Step();
    // The previous step laid a point at z = 10. This jump adds a single one at 20; the gap is not
    // filled in metre by metre.
    go->transform()->set_position({0, 0, 20});
    Step();
    EXPECT_EQ(trail->positionCount(), 2);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, LightningBoltIsSeededSplitsAndFollowsItsEnds) {
    ASSERT_EQ(rendertest::Activate(R"({"objects": [
        {"name": "Emitter", "position": [0, 0, 0]},
        {"name": "Target", "position": [0, 0, 100]},
        {"name": "Bolt", "components": [{"type": "LightningBolt", "startObject": "Emitter", "endObject": "Target",
                                         "endPosition": [0, 10, 0], "generations": 4, "chaosFactor": 0.2, "seed": 7,
                                         "manualMode": true}]},
        {"name": "Twin", "components": [{"type": "LightningBolt", "startObject": "Emitter", "endObject": "Target",
                                         "endPosition": [0, 10, 0], "generations": 4, "chaosFactor": 0.2, "seed": 7,
                                         "duration": 0.5}]}]})"),
              "");
    auto* bolt = GameObject::Find("Bolt")->GetComponent<LightningBolt>();
    auto* twin = GameObject::Find("Twin")->GetComponent<LightningBolt>();
    // A copy, so it still holds the first shape after the bolts are rebuilt.
    const auto first = bolt->points();
    ASSERT_EQ(first.size(), 17u);  // 2^4 + 1
    EXPECT_EQ(first.front(), Vector3::zero());
    // endPosition is an offset from the end object: (0, 0, 100) + (0, 10, 0).
    EXPECT_EQ(first.back(), (Vector3{0, 10, 100}));
    EXPECT_EQ(twin->points(), first);  // same seed, same shape
    // Every point stays near the straight line: the offsets shrink with each split.
    for (const Vector3& p : first)
        EXPECT_LT((p - Vector3::Project(p, Vector3{0, 10, 100})).magnitude(), 0.2f * 100.5f);
    // The limit above is chaosFactor times the bolt's length, sqrt(10 * 10 + 100 * 100) or about
    // 100.5, so roughly 20 units. A perfectly straight bolt would pass it too, hence this second
    // check.
    bool bent = false;
    for (const Vector3& p : first)
        bent = bent || (p - Vector3::Project(p, Vector3{0, 10, 100})).magnitude() > 1;
    EXPECT_TRUE(bent);

    Step(2);  // 0.5 s: the automatic one has a new shape, the manual one waits for its trigger
    EXPECT_EQ(bolt->points(), first);
    EXPECT_NE(twin->points(), first);
    // The offset applies to the target's new place, so the rebuilt bolt must end at (50, 10, 0).
    GameObject::Find("Target")->transform()->set_position({50, 0, 0});
    bolt->Trigger();
    EXPECT_NE(bolt->points(), first);
    EXPECT_EQ(bolt->points().back(), (Vector3{50, 10, 0}));
}

}  // namespace
