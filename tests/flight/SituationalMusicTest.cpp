/*
 * Runs the music component through simulated time and checks the state it reports, the clip that
 * plays and the volume. The fixture builds a music object with one clip for each kind of music,
 * and the tests then place, move or destroy an enemy to force a change. Tests that need a battle
 * go through InCombat, which takes the ordinary path from calm to combat. The state changes as
 * soon as the music decides, while the clip follows after a fade, so the two are asserted
 * separately.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Config.h"
#include "flight/SituationalMusic.h"
#include "flight/Enemy.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace plat;
using Now = SituationalMusic::NowPlaying;

namespace {

class SituationalMusicTest : public test::WorldTest {
protected:
    static constexpr float kVolume = 0.3f;
    static constexpr float kDt = 0.05f;

    // The volume setting is written before the component exists, and the object stays inactive
    // until its playlists are filled, so the component first becomes active with both in place. A
    // short combatLength lets a test run the combat clip to its end.
    SituationalMusic* Make(float volume = kVolume, float combatLength = 60) {
        *Config::inGameMusic = volume;
        GameObject* go = GameObject::Create("Music");
        go->SetActive(false);
        go->AddComponent<AudioSource>();
        auto* m = go->AddComponent<SituationalMusic>();
        m->calm = {calm};
        combatClip = AudioClip::Create("combat", combatLength);
        m->combat = {combatClip};
        m->endCombat = {end};
        go->SetActive(true);
        return m;
    }
    Enemy* Foe(float distance) {
        GameObject* go = GameObject::Create("Foe");
        go->transform()->set_position({distance, 0, 0});
        Enemy* e = go->AddComponent<Enemy>();
        e->team = Team::Enemy;
        return e;
    }
    void Step(float seconds) { Seconds(seconds, kDt); }
    // A clip held by the source is not enough: the source must also report it as playing.
    static std::string Playing(const SituationalMusic* m) {
        const AudioSource* s = m->source();
        return s->clipPlaying() && s->clip ? s->clip->name() : "";
    }
    // Calm first, then combat with an enemy at 1900 once the fade-in has finished.
    std::pair<SituationalMusic*, Enemy*> InCombat(float combatLength = 60) {
        SituationalMusic* m = Make(kVolume, combatLength);
        Step(2.5f);
        EXPECT_EQ(m->state(), Now::Calm);
        Enemy* e = Foe(1900);
        Step(3.5f);  // the next check, a fade out and a fade in
        EXPECT_EQ(m->state(), Now::Combat);
        EXPECT_EQ(Playing(m), "combat");
        EXPECT_FLOAT_EQ(m->source()->volume, kVolume);
        return {m, e};
    }

    std::shared_ptr<AudioClip> calm = AudioClip::Create("calm", 60);
    std::shared_ptr<AudioClip> end = AudioClip::Create("end", 4);
    std::shared_ptr<AudioClip> combatClip;
};

TEST_F(SituationalMusicTest, NoMusicObjectBelowTheLeastVolumeNorForASecondPlayer) {
    // With 74 this brackets the least volume: 0.0099 removes the music object, exactly 0.01 keeps
    // it. The result is looked up by name because the returned pointer is dead once the object has
    // gone.
    for (float volume : {0.0f, 0.0099f}) {
        SituationalMusic* m = Make(volume);
        Frames(1);
        EXPECT_EQ(GameObject::Find("Music"), nullptr) << volume;
        EXPECT_EQ(*SituationalMusic::instance, nullptr);
        (void)m;
    }
    SituationalMusic* first = Make(0.01f);
    Frames(1);
    ASSERT_NE(GameObject::Find("Music"), nullptr);
    EXPECT_EQ(*SituationalMusic::instance, first);
    EXPECT_FLOAT_EQ(first->source()->volume, 0.01f);
    // A different name lets Find tell which of the two objects survived. The whole second object
    // goes, and the shared instance still points to the first.
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<AudioSource>();
    second->AddComponent<SituationalMusic>();
    Frames(1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(*SituationalMusic::instance, first);
}

TEST_F(SituationalMusicTest, CalmFadesInFirstAndAnEnemyInTheBandChangesNothingUntilItComesWithin2000) {
    SituationalMusic* m = Make();
    Step(1.2f);  // the first check: nothing plays, so no fade-out, and calm fades in
    EXPECT_EQ(m->state(), Now::Calm);
    EXPECT_EQ(Playing(m), "calm");
    EXPECT_GT(m->source()->volume, 0.0f);
    // Together the bounds, 0 and 0.15, catch the fade in its first half. A start at full volume
    // would fail here.
    EXPECT_LT(m->source()->volume, kVolume * 0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(m->source()->volume, kVolume);
    // Combat starts within 2000 and is left beyond 3000. At 2500 the current music carries on, so
    // an enemy hovering around one limit cannot flip the music back and forth.
    Enemy* e = Foe(2500);
    Step(3);
    EXPECT_EQ(m->state(), Now::Calm);
    EXPECT_EQ(Playing(m), "calm");

    e->transform()->set_position({1900, 0, 0});
    Step(1.0f);
    EXPECT_EQ(m->state(), Now::Combat);
    EXPECT_EQ(Playing(m), "calm") << "calm fades out over a second before combat starts";
    EXPECT_LT(m->source()->volume, kVolume);
    Step(2.0f);
    EXPECT_EQ(Playing(m), "combat");
    EXPECT_FLOAT_EQ(m->source()->volume, kVolume);
}

TEST_F(SituationalMusicTest, TheLastEnemyDyingPlaysTheEndPieceAtOnceThenCalm) {
    auto [m, e] = InCombat();
    // Destroying the enemy is what brings the end piece. One that merely flies out of range leads
    // straight to calm.
    Destroy(e->gameObject());
    Step(1.0f);
    EXPECT_EQ(m->state(), Now::EndCombat);
    EXPECT_EQ(Playing(m), "end");
    EXPECT_FLOAT_EQ(m->source()->volume, kVolume) << "the end piece starts at full volume, no fade";
    // This makes 2.5 s since the kill, still EndCombat; at 3.5 s it is Calm. The end clip lasts 4
    // s, so the change does not wait for it to finish.
    Step(1.5f);
    EXPECT_EQ(m->state(), Now::EndCombat);
    Step(1.0f);  // 2 s after: the end piece fades out, calm fades in
    EXPECT_EQ(m->state(), Now::Calm);
    Step(2.0f);
    EXPECT_EQ(Playing(m), "calm");
    EXPECT_FLOAT_EQ(m->source()->volume, kVolume);
}

TEST_F(SituationalMusicTest, AnEnemyBeyond3000EndsCombatAfterTwoSecondsWithoutTheEndPiece) {
    auto [m, e] = InCombat();
    e->transform()->set_position({3500, 0, 0});
    Step(2.5f);
    EXPECT_EQ(m->state(), Now::Combat);
    EXPECT_EQ(Playing(m), "combat");
    Step(1.5f);
    EXPECT_EQ(m->state(), Now::Calm);
    Step(2.0f);
    EXPECT_EQ(Playing(m), "calm");
}

TEST_F(SituationalMusicTest, ACombatClipThatEndsInTheBandLeavesSilenceUntilTheEnemyLeavesIt) {
    auto [m, e] = InCombat(4);
    // Part of the 4 s clip was already used up inside InCombat, so 3 s more outlast it. At 2500
    // nothing replaces it.
    e->transform()->set_position({2500, 0, 0});
    Step(3);
    EXPECT_EQ(m->state(), Now::Nothing);
    EXPECT_EQ(Playing(m), "");
    Step(5);
    EXPECT_EQ(Playing(m), "") << "inside the band nothing starts";
    e->transform()->set_position({1900, 0, 0});
    Step(3);
    EXPECT_EQ(m->state(), Now::Combat);
    EXPECT_EQ(Playing(m), "combat");
}

TEST_F(SituationalMusicTest, AnEmptyPlaylistLeavesWhatPlaysInsteadOfANullClip) {
    SituationalMusic* m = Make();
    m->combat.clear();
    Step(2.5f);
    Foe(1500);
    Step(4);
    // The state moves to Combat even with no clip to play. The volume check below shows that the
    // calm clip is not left faded out.
    EXPECT_EQ(m->state(), Now::Combat);
    ASSERT_NE(m->source()->clip, nullptr);
    EXPECT_EQ(Playing(m), "calm");
    EXPECT_FLOAT_EQ(m->source()->volume, kVolume);
}

TEST_F(SituationalMusicTest, TheMusicHoldsWhileFocusIsLostAndFollowsTheVolumeSettingAtOnce) {
    SituationalMusic* m = Make();
    Step(3);
    ASSERT_EQ(Playing(m), "calm");
    const float before = m->source()->time();
    world().SendApplicationFocus(false);
    Step(3);
    EXPECT_FALSE(m->source()->isPlaying());
    EXPECT_FLOAT_EQ(m->source()->time(), before);
    EXPECT_EQ(m->state(), Now::Calm) << "a paused clip has not ended";
    world().SendApplicationFocus(true);
    Step(1);
    EXPECT_TRUE(m->source()->isPlaying());
    EXPECT_EQ(Playing(m), "calm");

    *Config::inGameMusic = 0.45f;
    SituationalMusic::ApplyVolume();
    EXPECT_FLOAT_EQ(m->source()->volume, 0.45f);
    // 0.005 is below the least volume. At creation that removes the object, but here the music is
    // only held, so raising the setting again resumes it from the same place.
    const float at = m->source()->time();
    *Config::inGameMusic = 0.005f;
    SituationalMusic::ApplyVolume();
    Step(2);
    EXPECT_FALSE(m->source()->isPlaying());
    EXPECT_FLOAT_EQ(m->source()->time(), at + 0.0f) << "held, not moving on";
    *Config::inGameMusic = 0.2f;
    SituationalMusic::ApplyVolume();
    Step(1);
    EXPECT_TRUE(m->source()->isPlaying());
    EXPECT_EQ(m->state(), Now::Calm) << "the same calm clip goes on";
    EXPECT_FLOAT_EQ(m->source()->volume, 0.2f);
}

}  // namespace
