// The structures of the shipyard and satellite maps stop a ship as an asteroid does: flown
// straight in at full throttle, the ship stalls at the part ahead of it, and where the frame is
// open (the shipyard's end bay and the bare ribs of the ship in it) it flies on through.
#include <gtest/gtest.h>

#include "flight/PlayerSingleton.h"
#include "flight/drives/Engine.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/xr/Headset.h"
#include "support/GenericPad.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

struct Ram {
    const char* scene;
    const char* what;
    Vector3 start;  // flown toward +z from here
    Vector3 stop;   // where the ship is to stall
};

class MatchMapCollisionE2ETest : public test::StartupTest {
protected:
    ~MatchMapCollisionE2ETest() override { InputState::ReleaseAll(); }
};

TEST_F(MatchMapCollisionE2ETest, AShipFlownAtEachStructureStallsAtIt) {
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    const Ram rams[] = {
        // Along the frame's axis: in through the open end bay, past the bare ribs, onto the
        // bulkhead where the plating starts (28 m short of the middle).
        {"Shipyard", "the ship's bulkhead", {0, 0, -700}, {0, 0, -28}},
        // Along the right wall: onto the first rib's upright at the frame's end.
        {"Shipyard", "a rib of the frame", {180, 0, -900}, {180, 0, -408}},
        {"Satellite", "a solar panel", {-250, 0, -700}, {-250, 0, 0}},
        {"Satellite", "the bus", {0, 0, -700}, {0, 0, -70}},
    };
    for (const Ram& ram : rams) {
        SCOPED_TRACE(std::string(ram.scene) + ": " + ram.what);
        ASSERT_TRUE(LoadScene(ram.scene, 200));
        Frames(2);
        GameObject* ship = PlayerSingleton::player.get().get();
        ASSERT_NE(ship, nullptr);
        auto* engine = ship->GetComponent<Engine>();
        ship->transform()->set_position(ram.start);
        ship->GetComponent<Rigidbody>()->set_position(ram.start);
        test::GenericPad::Stick(0, 0, 1);
        Seconds(1);
        test::GenericPad::Stick(0, 0, 0);
        for (float t = 0; t < 15 && engine->State() != EngineState::Stalled; t += 1.0f / 72) Frames(1);
        ASSERT_EQ(engine->State(), EngineState::Stalled) << "flew on to " << ship->transform()->position().z;
        EXPECT_LT((ship->transform()->position() - ram.stop).magnitude(), 15) << "stalled at z "
                                                                               << ship->transform()->position().z;
    }
}

}  // namespace
