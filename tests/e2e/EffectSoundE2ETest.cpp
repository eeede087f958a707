// The shipped ships' sound and effect paths in the flight scene: a shot plays its weapon's sound
// and restarts its muzzle flash, a warp arrival shows and sounds its flash, and a missile lock on
// the player's ship sounds the warning while it lasts.
#include <gtest/gtest.h>

#include "flight/weapons/MissileLockWarning.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

// A playing source, in the whole scene, whose clip is `name`.
AudioSource* Playing(const std::string& name) {
    for (AudioSource* s : AudioSource::All())
        if (s->isPlaying() && s->clip && s->clip->name() == name && !s->clip->data().empty()) return s;
    return nullptr;
}

class EffectSoundE2ETest : public test::StartupTest {
protected:
    void SetUp() override {
        Headset::Get().SimulateHeadset(false);
        NextFrame();
        ASSERT_TRUE(LoadScene("Deep Space", 200));
        Frames(2);
        ship = PlayerSingleton::player.get().get();
        ASSERT_NE(ship, nullptr);
    }
    GameObject* ship = nullptr;
};

TEST_F(EffectSoundE2ETest, AShotSoundsAndFlashesAtEachMuzzle) {
    auto* ws = ship->GetComponent<WeaponSystem>();
    ASSERT_EQ(ws->hardPoint1weapons.size(), 2u);
    for (const auto& w : ws->hardPoint1weapons) {
        ASSERT_TRUE(w->muzzleFlash) << "no muzzle flash";
        w->Fire(false);
    }
    Frames(1);
    for (const auto& w : ws->hardPoint1weapons) {
        EXPECT_TRUE(w->audioSource->isPlaying());
        ASSERT_TRUE(w->audioSource->clip);
        EXPECT_EQ(w->audioSource->clip->name(), "AutoCannon");
        auto* flash = w->muzzleFlash->GetComponent<ParticleSystem>();
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(flash->isPlaying());
    }
    Seconds(0.3f);
    EXPECT_EQ(Playing("AutoCannon"), nullptr);  // 0.15 s at pitch 0.9 to 1.1: over
    for (const auto& w : ws->hardPoint1weapons) EXPECT_FALSE(w->muzzleFlash->activeSelf()) << "the flash outlived its shot";

    // The secondary is fired by a press: a second press while it reloads clicks dry.
    Weapon* lance = ws->GetSecondary();
    ASSERT_NE(lance, nullptr);
    lance->Fire(false);
    Frames(1);
    lance->Fire(false);
    Frames(1);
    int dry = 0;
    for (const auto& v : lance->audioSource->oneShots()) dry += v.clip && v.clip->name() == "DryFire";
    EXPECT_EQ(dry, 1);
}

TEST_F(EffectSoundE2ETest, AWarpArrivalFlashesAndIsHeard) {
    GameObject* fighter = GameObject::Find("Parked Fighter");
    ASSERT_NE(fighter, nullptr);
    fighter->GetComponent<WarpDrive>()->WarpIn();
    Frames(1);
    AudioSource* heard = Playing("WarpIn");
    ASSERT_NE(heard, nullptr);
    EXPECT_LT((heard->transform()->position() - fighter->transform()->position()).magnitude(), 1);
    EXPECT_TRUE(heard->GetComponent<ParticleSystem>()->isPlaying());
    fighter->GetComponent<WarpDrive>()->WarpOut(WarpDrive::WarpOutAction::Disable);
    Frames(1);
    EXPECT_NE(Playing("WarpOut"), nullptr);
}

TEST_F(EffectSoundE2ETest, AMissileLockSoundsTheWarningUntilTwoSecondsAfterTheLastNotice) {
    auto* warning = ship->GetComponent<MissileLockWarning>();
    ASSERT_NE(warning, nullptr);
    Seconds(3.5f);  // its checks start warnFor + 1 s after the ship starts
    EXPECT_EQ(Playing("LockWarning"), nullptr);
    warning->OnTargetted();
    Seconds(0.3f);
    EXPECT_NE(Playing("LockWarning"), nullptr);
    Seconds(2.5f);
    EXPECT_EQ(Playing("LockWarning"), nullptr);
}

}  // namespace
