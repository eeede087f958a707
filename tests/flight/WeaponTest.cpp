// Rate of fire, ammunition, recharge, the difficulty's extra rounds, volleys and the lock warning.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "core/PlayerSaveState.h"
#include "flight/weapons/FirePeriodically.h"
#include "flight/weapons/MissileLockWarning.h"
#include "flight/weapons/Spread.h"
#include "flight/weapons/StaggeredWeapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/net/NetView.h"

using namespace plat;

namespace {

// Fires weapons under controlled time and compares rounds, shots in flight, sounds and saved state
// with counts worked out by hand. Fields are set before the first frame because a weapon settles
// its ammunition when it starts; only then does a test call Fire and step time. Difficulty and
// saved ammunition are shared state, so the tests that depend on them set them first. The later
// tests do the same for parts around the weapon: the lock warning, the periodic trigger and the
// spread cluster.
class WeaponTest : public test::CombatTest {
protected:
    // Having played nothing gives a string that matches no clip used here, which also keeps back()
    // off an empty list.
    static std::string LastOneShot(AudioSource* s) {
        return s->oneShots().empty() ? "" : s->oneShots().back().clip->name();
    }
};

TEST_F(WeaponTest, FireRateCapsShotsAndTheFirstOneIsImmediate) {
    Weapon* w = Gun(Team::Enemy);
    w->fireRate = 4;
    // Far more rounds than the test can use, so only the fire rate limits the count.
    w->ammo = w->maxAmmo = 100;
    Frames(1);  // started
    w->Fire(false);
    EXPECT_EQ(w->ammo, 99);  // at once
    EXPECT_EQ(Flying(), 1u);
    // The loop ends before a fifth shot can be due. If each wait of 0.25 s overran by a frame,
    // shots would fall at 0, 0.26, 0.52 and 0.78, and the next at 1.04.
    for (int i = 0; i < 99; ++i) {  // asked every frame for 0.99 s more
        Frames(1, 0.01f);
        w->Fire(false);
    }
    EXPECT_EQ(w->ammo, 100 - 4);  // 0, 0.25+, 0.5+, 0.75+
}

TEST_F(WeaponTest, TheLastRoundIsReportedThenTheWeaponIsEmptyAndSaysSo) {
    Weapon* w = Gun(Team::Enemy);
    w->ammo = w->maxAmmo = 1;
    w->audioSource = w->gameObject()->AddComponent<AudioSource>();
    w->audioSource->playOnAwake = false;
    w->notReadySound = AudioClip::Create("notReady", 0.1f);
    w->outOfAmmoSound = AudioClip::Create("empty", 0.1f);
    w->projectileLifetime = 1;
    Frames(1);
    w->Fire(false);
    EXPECT_EQ(w->ammo, 0);
    // The report comes within the Fire call that spends the last round, with no frame in between.
    ASSERT_EQ(missions.outOfAmmo.size(), 1u);
    EXPECT_EQ(missions.outOfAmmo[0], w);
    Seconds(2);
    EXPECT_EQ(w->GetAmmoReadout(), "Empty");
    EXPECT_FALSE(w->ready);
    w->Fire(false);
    EXPECT_EQ(LastOneShot(w->audioSource.get()), "empty");
    // Pulling the trigger on an empty weapon plays the sound but does not report a second time.
    EXPECT_EQ(missions.outOfAmmo.size(), 1u);
    EXPECT_EQ(Flying(), 0u);  // the one shot ran its second of life out and went back

    Weapon* cooling = Gun(Team::Enemy);
    cooling->ammo = cooling->maxAmmo = 5;
    // The shared source last played "empty", so hearing "notReady" below can only come from the
    // second Fire of this gun.
    cooling->audioSource = w->audioSource;
    cooling->notReadySound = w->notReadySound;
    Frames(1);
    cooling->Fire(false);
    EXPECT_EQ(cooling->GetAmmoReadout(), "Reloading");
    cooling->Fire(false);
    EXPECT_EQ(LastOneShot(w->audioSource.get()), "notReady");
    EXPECT_EQ(cooling->ammo, 4);
}

TEST_F(WeaponTest, RechargeRoundsHalvesToEvenAndCarriesTheFraction) {
    Weapon* w = Gun(Team::Enemy);
    w->maxAmmo = 3;
    // 32 / 64 is exactly 0.5 in binary floating point, so the sums land on true halves and the
    // rounding rule is really tested.
    w->rechargeRate = 32;  // half a round per frame of 1/64 s
    Frames(1, 1.0f / 64);
    // Cleared after the starting frame, so the count begins from a known zero.
    w->ammo = 0;
    w->ammoFraction = 0;
    // The carried part must make up for rounding up as well: once 1.5 shows as 2, the next half
    // brings the total to 2, not 2.5, and the count stands still.
    const int expected[] = {0, 1, 2, 2, 2, 3, 3};  // 0.5->0, 1, 1.5->2, 2, 2.5->2, 3, full
    for (int want : expected) {
        Frames(1, 1.0f / 64);
        EXPECT_EQ(w->ammo, want);
    }
    EXPECT_EQ(w->ammoFraction, 0);  // full: nothing carried
}

TEST_F(WeaponTest, ThePlayersSecondaryGetsTheDifficultysExtraRounds) {
    struct Row {
        int difficulty, templateMax, max;
    };
    // Difficulty 0 adds two rounds, 1 adds one and the rest none, so 4 becomes 6, 5 or 4. For an
    // infinite template, -1 + 2 gives 1, and -1 + 0 is raised to 1, so it does not stay infinite
    // here.
    const Row rows[] = {
        {0, 4, 6},
        {1, 4, 5},
        {2, 4, 4},
        {3, 4, 4},
        {4, 4, 4},
        // Infinite is -1 plus the extra, never below one round.
        {0, -1, 1},
        {2, -1, 1},
        {4, -1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.difficulty << " " << r.templateMax);
        Config::SetDifficulty(r.difficulty);
        // A saved count would replace the full start, so each row begins without one.
        PlayerSaveState::current->secondaryAmmo = Weapon::NO_SAVE_AMMO_QTY;
        Weapon* w = Gun(Team::Player, false);
        w->ammo = w->maxAmmo = r.templateMax;
        Frames(1);
        EXPECT_EQ(w->maxAmmo, r.max);
        EXPECT_EQ(w->ammo, r.max);  // starts full
    }
}

TEST_F(WeaponTest, SavedAmmunitionHidesTheSpentModelsAndOnlyThePlayerRecordsIt) {
    PlayerSaveState::current->secondaryAmmo = 2;
    // This difficulty adds no rounds, so the maximum stays at 6, one for each model.
    Config::SetDifficulty(2);
    Weapon* w = Gun(Team::Player, false);
    w->ammo = w->maxAmmo = 6;
    for (int i = 0; i < 6; ++i) w->visibleAmmo.push_back(GameObject::Create("Round"));
    Frames(1);
    EXPECT_EQ(w->ammo, 2);
    int shown = 0;
    for (auto& m : w->visibleAmmo) shown += m->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    w->Fire(false);
    EXPECT_EQ(PlayerSaveState::current->secondaryAmmo, 1);

    Weapon* enemy = Gun(Team::Enemy, false);
    enemy->ammo = enemy->maxAmmo = 6;
    Frames(1);
    enemy->Fire(false);
    // The enemy started from its own 6 rounds, not from the saved count, and its shot leaves that
    // count alone.
    EXPECT_EQ(enemy->ammo, 5);
    EXPECT_EQ(PlayerSaveState::current->secondaryAmmo, 1);
}

TEST_F(WeaponTest, ANeutralWeaponIsRefusedBeforeItSpendsAnything) {
    Weapon* w = Gun(Team::Neutral);
    w->ammo = w->maxAmmo = 3;
    Frames(1);
    // The team has to be checked before a round is taken, or a caller that catches the exception
    // would be left with one round fewer.
    EXPECT_THROW(w->Fire(false), std::logic_error);
    EXPECT_EQ(w->ammo, 3);
    EXPECT_EQ(Flying(), 0u);
}

TEST_F(WeaponTest, VolleysFireEveryShotAndChargeOneRound) {
    struct Row {
        float between;
        int ammo, after;
    };
    const Row rows[] = {{0, 5, 4},
                        {0.1f, 5, 4},
                        {0.1f, Weapon::INFINITE_AMMO, Weapon::INFINITE_AMMO},
                        {0, Weapon::INFINITE_AMMO, Weapon::INFINITE_AMMO}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.between << " " << r.ammo);
        auto* w = Gun<StaggeredWeapon>(Team::Enemy, true, 2, "Bullet");
        w->shots = 3;
        w->timeBetweenShots = r.between;
        w->ammo = w->maxAmmo = r.ammo;
        Frames(1);
        // Shots from earlier rows may still be in flight, so only the difference counts.
        const size_t before = Flying();
        w->Fire(false);
        // With 0.1 s between shots the third is due at about 0.2 s, so this wait covers the whole
        // volley.
        Seconds(0.3f);
        EXPECT_EQ(Flying() - before, 6u);  // three shots from two muzzles
        EXPECT_EQ(w->ammo, r.after);
    }
}

TEST_F(WeaponTest, TheLockWarningFollowsTheNoticesWithinAQuarterSecond) {
    GameObject* ship = GameObject::Create("Ship");
    ship->AddComponent<NetView>();
    auto* warning = ship->AddComponent<MissileLockWarning>();
    GameObject* display = GameObject::Create("Warning");
    display->SetActive(false);
    warning->warningDisplay = display;
    Seconds(3.1f, 0.01f);  // the checks start warnFor + 1 s after the start
    warning->NotifyTargetted();
    // A check runs every quarter second, so one is sure to fall within 0.26 s of the notice.
    Seconds(0.26f, 0.01f);
    EXPECT_TRUE(display->activeSelf());
    for (int i = 0; i < 8; ++i) {  // a lock held for two seconds
        Seconds(0.25f, 0.01f);
        warning->NotifyTargetted();
    }
    // The last notice came at the end of the loop, and 1.99 s is still inside the two seconds it
    // lasts. The next step reaches 2.26 s, past the two seconds plus one full check interval.
    Seconds(1.99f, 0.01f);
    EXPECT_TRUE(display->activeSelf());
    Seconds(0.27f, 0.01f);
    EXPECT_FALSE(display->activeSelf());
}

TEST_F(WeaponTest, AFixedGunFiresOnItsOwnEveryPeriod) {
    GameObject* turret = GameObject::Create("Turret");
    turret->AddComponent<FirePeriodically>()->period = 0.5f;
    Weapon* w = Gun(Team::Enemy);
    w->transform()->SetParent(turret->transform(), false);
    w->ammo = w->maxAmmo = 10;
    w->fireRate = 10;  // never the limit
    // Shots fall at about 0.5, 1, 1.5 and 2 s; the spare 0.05 s absorbs frames that overrun. The
    // first waits a full period, otherwise there would be five.
    Seconds(2.05f, 0.01f);
    EXPECT_EQ(w->ammo, 10 - 4);
}

TEST_F(WeaponTest, ASpreadClusterSlidesItsChildrenAlikeAndScattersAgainOnRecycle) {
    GameObject* shot = GameObject::Create("Cluster");
    shot->SetActive(false);  // made as a template makes it: fields first, then awake
    for (int i = 0; i < 3; ++i) GameObject::Create("Part")->transform()->SetParent(shot->transform(), false);
    auto* spread = shot->AddComponent<Spread>();
    // The exemption counts from the end: of three children, the last is neither scattered nor
    // moved.
    spread->exemptCount = 1;
    shot->SetActive(true);
    Transform* a = shot->transform()->GetChild(0);
    Transform* b = shot->transform()->GetChild(1);
    Transform* exempt = shot->transform()->GetChild(2);
    // Read after activation, since waking is what scatters the children.
    const Vector3 a0 = a->localPosition(), b0 = b->localPosition();
    EXPECT_LE(a0.magnitude(), 0.5f);
    Seconds(1, 0.01f);
    // Every cluster child moves by the same +1, +1 in a second: a slide, not a widening.
    EXPECT_NEAR(a->localPosition().x - a0.x, 1, 0.02f);
    EXPECT_NEAR(a->localPosition().y - a0.y, 1, 0.02f);
    EXPECT_NEAR(b->localPosition().x - b0.x, 1, 0.02f);
    EXPECT_EQ(a->localPosition().z, 0);
    EXPECT_EQ(exempt->localPosition(), Vector3::zero());
    // The slide of (1, 1) is about 1.41 long, so a child that began within 0.5 of the centre is
    // now at least 0.91 away. Being within 0.5 again shows that it was placed anew.
    spread->OnDespawned();
    EXPECT_LE(a->localPosition().magnitude(), 0.5f);
}

}  // namespace
