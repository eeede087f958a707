// The flight test scene as the game loads it, flown with controls injected through the input
// state: forward, a turn, into cruise and out, then onto an asteroid until the ship stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/GenericPad.h"
#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

constexpr float kPi = 3.14159265f;

class FlightE2ETest : public test::StartupTest {
protected:
    ~FlightE2ETest() override { InputState::ReleaseAll(); }
    static void Stick(float yaw, float pitch, float throttle = 0) { test::GenericPad::Stick(yaw, pitch, throttle); }
    void PressCruise() {
        test::GenericPad::PressCruise([this](int n) { Frames(n); });
    }
    // The nose's heading in degrees, right of +z positive.
    float Heading() const {
        const Vector3 f = ship->transform()->forward();
        return std::atan2(f.x, f.z) * 180 / kPi;
    }

    GameObject* ship = nullptr;
    Engine* engine = nullptr;
};

TEST_F(FlightE2ETest, FlyTurnCruiseAndRamAnAsteroid) {
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(2);
    ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    engine = ship->GetComponent<Engine>();
    ASSERT_NE(engine, nullptr);
    GameObject* rock = GameObject::Find("Asteroids/Asteroid Ahead");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(ship->transform()->position(), Vector3::zero());
    EXPECT_EQ(Config::throttle(), ThrottleAction::Off);

    // Throttle up for a second (the throttle holds where it is left), then fly on.
    Stick(0, 0, 1);
    Seconds(1);
    Stick(0, 0, 0);
    Seconds(2);
    EXPECT_EQ(engine->State(), EngineState::Active);
    EXPECT_NEAR(ship->GetComponent<PlayerMovement>()->desired_speed, 1, 0.02f);
    EXPECT_GT(engine->speed, 60);
    EXPECT_GT(ship->transform()->position().z, 80);
    EXPECT_NEAR(ship->transform()->position().x, 0, 1e-3f);

    // A second of full right stick.
    Stick(1, 0, 0);
    Seconds(1);
    Stick(0, 0, 0);
    Frames(2);
    const float heading = Heading();
    EXPECT_GT(heading, 30);
    EXPECT_LT(heading, 50);
    Seconds(1);
    EXPECT_NEAR(Heading(), heading, 0.01f);  // straight on once the stick is centred

    // Cruise: charge for 3 s, then beyond full speed; the second press leaves it.
    Seconds(1.5f);
    ASSERT_GT(engine->speed, 0.95f * engine->maxForwardSpeed);
    PressCruise();
    EXPECT_EQ(engine->State(), EngineState::Charging);
    Seconds(2.5f);
    EXPECT_EQ(engine->State(), EngineState::Charging);
    Seconds(0.6f);
    EXPECT_EQ(engine->State(), EngineState::Cruise);
    Seconds(2);
    EXPECT_GT(engine->speed, 200);
    const float cruiseSpeed = engine->speed;
    PressCruise();
    EXPECT_EQ(engine->State(), EngineState::Active);
    Seconds(1);
    EXPECT_LT(engine->speed, cruiseSpeed - 50);  // twice the rate down to full speed

    // Steer onto the asteroid until something stops the ship.
    float elapsed = 0;
    while (engine->State() != EngineState::Stalled && elapsed < 40) {
        const Vector3 d = ship->transform()->InverseTransformDirection(rock->transform()->position() -
                                                                       ship->transform()->position());
        const float yaw = std::clamp(std::atan2(d.x, d.z) * 4, -1.0f, 1.0f);
        const float pitch = std::clamp(-std::atan2(d.y, d.z) * 4, -1.0f, 1.0f);
        Stick(yaw, pitch, 0);
        Frames(1);
        elapsed += 1.0f / 72;
    }
    ASSERT_EQ(engine->State(), EngineState::Stalled) << "never reached the asteroid";
    const float hitDistance = (ship->transform()->position() - rock->transform()->position()).magnitude();
    EXPECT_LT(hitDistance, 40 + 4 + 5);  // at its surface
    EXPECT_LT(ship->GetComponent<Health>()->health, 100);  // the ram damaged the ship
    EXPECT_EQ(ship->GetComponent<PlayerMovement>()->desired_speed, 0);  // the throttle is cut
    EXPECT_GT(ship->GetComponent<Rigidbody>()->angularVelocity().magnitude(), 0);
    Stick(0, 0, 0);
    Seconds(1.5f);
    EXPECT_EQ(engine->State(), EngineState::Stalled);
    EXPECT_EQ(engine->speed, 0);
    Seconds(0.6f);
    EXPECT_EQ(engine->State(), EngineState::Active);
}

}  // namespace
