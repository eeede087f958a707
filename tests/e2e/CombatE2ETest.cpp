// A fight in the flight test scene as the game loads it: the player's ship, flown and fired
// with controls injected through the input state, closes on the drifting fighter and shoots it
// down; the kill reaches the mission registry's stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/Missions.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

class KillRecorder : public Missions {
public:
    std::vector<std::pair<Enemy*, Team>> killed;
    void OnEnemyKilled(Enemy* e, Team byTeam) override { killed.emplace_back(e, byTeam); }
};

class CombatE2ETest : public test::StartupTest {
protected:
    ~CombatE2ETest() override {
        InputState::ReleaseAll();
        Missions::instance = nullptr;
    }
    // The generic pad's defaults: yaw axis 1, pitch axis 2 inverted, speed axis 4 inverted,
    // primary fire on button 5.
    static void Controls(float yaw, float pitch, float throttle, bool fire) {
        InputState::SetAxis("Axis 1", yaw);
        InputState::SetAxis("Axis 2", -pitch);
        InputState::SetAxis("Axis 4", -throttle);
        InputState::SetKey(Config::JoystickButton(0, 5), fire);
    }
    KillRecorder missions;
};

TEST_F(CombatE2ETest, ThePlayerShootsDownTheDriftingFighter) {
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Missions::instance = &missions;
    Frames(2);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* ws = ship->GetComponent<WeaponSystem>();
    ASSERT_NE(ws->GetPrimary(), nullptr);
    EXPECT_EQ(ws->GetPrimary()->type, Weapon::Type::AutoCannon);
    EXPECT_EQ(ws->hardPoint1weapons.size(), 2u);
    GameObject* fighter = GameObject::Find("Parked Fighter");
    ASSERT_NE(fighter, nullptr);
    Ref<GameObject> target = fighter;
    Health* health = fighter->GetComponent<Health>();
    Enemy* entity = fighter->GetComponent<Enemy>();
    // Clear of the asteroid on the way, drifting toward the player.
    fighter->transform()->set_position({0, 150, 900});
    fighter->transform()->set_eulerAngles({0, 180, 0});
    fighter->GetComponent<Engine>()->SetRequested(0, 0, 0, 0, 0, 0.1f);

    // Steer onto it, close in, and hold the trigger while it sits in the sights.
    float elapsed = 0;
    float firing = 0;
    while (target && health->isAlive() && elapsed < 60) {
        const Vector3 to = fighter->transform()->position() - ship->transform()->position();
        const Vector3 d = ship->transform()->InverseTransformDirection(to);
        const float yaw = std::clamp(std::atan2(d.x, d.z) * 60, -1.0f, 1.0f);
        const float pitch = std::clamp(-std::atan2(d.y, d.z) * 60, -1.0f, 1.0f);
        const float off = std::atan2(std::hypot(d.x, d.y), d.z) * 180 / 3.14159265f;
        const float range = to.magnitude();
        // Only when the nose points within 2 units of its centre and the rounds reach it.
        const bool fire = range * std::sin(off * 3.14159265f / 180) < 2 && range < 700;
        // The throttle lever moves the held speed: up while far, down to a stop when near.
        const float speed = ship->GetComponent<Engine>()->speed;
        Controls(yaw, pitch, range > 700 ? 1.0f : speed > 5 ? -1.0f : 0.0f, fire);
        Frames(1);
        firing += fire ? 1.0f / 72 : 0;
        elapsed += 1.0f / 72;
    }
    ASSERT_FALSE(health->isAlive()) << "still " << health->health << " after " << elapsed << " s";
    EXPECT_GT(firing, 1);  // several seconds of bursts, not one lucky round
    ASSERT_EQ(missions.killed.size(), 1u);
    EXPECT_EQ(missions.killed[0].first, entity);
    EXPECT_EQ(missions.killed[0].second, Team::Player);  // every point came from the player
    EXPECT_EQ(health->damagePerTeam[size_t(Team::Player)], health->fullHealth - health->health);
    EXPECT_EQ(std::count(Enemy::AllEnemies().begin(), Enemy::AllEnemies().end(), Ref<Enemy>(entity)), 0);
    Controls(0, 0, 0, false);
    Seconds(0.6f);
    EXPECT_FALSE(target);  // removed half a second after its death
    EXPECT_TRUE(ship->GetComponent<Health>()->isAlive());
}

}  // namespace
