// A seeker missile in the flight test scene as the game loads it: the player fits the seeker
// launcher, locks an enemy fighter with the gaze, fires with the secondary trigger, and the
// missile turns onto the fighter and goes off beside it with its splash.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AI_Firing.h"
#include "ai/AI_PickTarget.h"
#include "ai/AI_Steering.h"
#include "cockpit/radar/TargetByGazing.h"
#include "core/Config.h"
#include "flight/damage/Health.h"
#include "flight/projectiles/HomingMissile.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/scene/Templates.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

class MissileE2ETest : public test::StartupTest {
protected:
    ~MissileE2ETest() override { InputState::ReleaseAll(); }
};

TEST_F(MissileE2ETest, ALockedSeekerFliesToTheFighterAndSplashesIt) {
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(2);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* ws = ship->GetComponent<WeaponSystem>();
    ASSERT_TRUE(ws->StartChangeSecondary("Seeker"));
    Seconds(4);
    ASSERT_NE(ws->GetSecondary(), nullptr);
    ASSERT_EQ(ws->GetSecondary()->weaponName, "Seeker");
    const int rounds = ws->GetSecondary()->ammo;

    auto* gazer = ship->transform()->Find("PilotSeat/Rig/Head/Gaze")->GetComponent<TargetByGazing>();
    const Vector3 eye = gazer->transform()->position();
    GameObject* fighter = Instantiate("Fighter", eye + Vector3{0, 0, 600}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(fighter, nullptr);
    fighter->GetComponent<AI_Steering>()->set_enabled(false);
    fighter->GetComponent<AI_Firing>()->set_enabled(false);
    fighter->GetComponent<AI_PickTarget>()->set_enabled(false);
    Health* health = fighter->GetComponent<Health>();
    const int full = health->health;

    // Select Target (pad button 1) picks it and the lock follows.
    InputState::SetKey(Config::JoystickButton(0, 1), true);
    Frames(3);
    InputState::SetKey(Config::JoystickButton(0, 1), false);
    Seconds(1);
    ASSERT_TRUE(gazer->isLocked);
    ASSERT_EQ(ws->target.get(), fighter);
    // Then it slips aside, so the missile has to turn to reach it.
    fighter->transform()->set_position(eye + Vector3{120, 40, 600});

    // The secondary trigger (pad button 4).
    InputState::SetKey(Config::JoystickButton(0, 4), true);
    Frames(1);
    InputState::SetKey(Config::JoystickButton(0, 4), false);
    EXPECT_EQ(ws->GetSecondary()->ammo, rounds - 1);
    HomingMissile* m = FindObjectOfType<HomingMissile>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->missileType, HomingMissile::MissileType::Guided);
    EXPECT_EQ(m->target.get(), fighter->transform());

    float range = 0;
    for (int i = 0; i < 72 * 5 && m->live(); ++i) {
        range = (fighter->transform()->position() - m->transform()->position()).magnitude();
        Frames(1);
    }
    ASSERT_FALSE(m->live());
    EXPECT_LE(range, 30);  // it went off beside the fighter
    EXPECT_GT(range, 20);  // by its range, before touching the hull
    const int dealt = full - health->health;
    EXPECT_EQ(dealt, int(std::nearbyint((1 - range * range / 2500) * 50)));
    EXPECT_EQ(health->damagePerTeam[size_t(Team::Player)], dealt);
    EXPECT_EQ(ship->GetComponent<Health>()->health, ship->GetComponent<Health>()->fullHealth);
}

}  // namespace
