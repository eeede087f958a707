/*
 * Feeds key, mouse, axis and joystick state in through the injection interface and reads it back
 * through the calls that game code uses. Injected changes stay pending until the next frame
 * begins, so the tests alternate between setting state, stepping frames and reading. Down and up
 * edges last for exactly one frame, while held keys and joystick axes keep their value until
 * something changes them. One component reads from Update, to show that scripts see the same edges
 * as the test body.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Reads edges from Update, as game code does.
class EdgeCounter : public Behaviour {
public:
    KORVANE_COMPONENT(EdgeCounter)
    int downs = 0, ups = 0, heldFrames = 0;
    // Adds the bool results as 0 or 1, so after a run the fields hold the number of frames in
    // which each answer was true.
    void Update() override {
        // A second read in the same frame must give the same answer.
        bool d = Input::GetKeyDown(KeyCode::JoystickButton5);
        EXPECT_EQ(d, Input::GetKeyDown(KeyCode::JoystickButton5));
        downs += d;
        ups += Input::GetKeyUp(KeyCode::JoystickButton5);
        heldFrames += Input::GetKey(KeyCode::JoystickButton5);
    }
};

class InputTest : public test::WorldTest {};

TEST_F(InputTest, PressAndReleaseEdgesLastOneFrameEach) {
    InputState::SetKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "injected state waits for the next frame";
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space)) << "reading does not consume the edge";
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    // With no new injection, the second frame keeps the key held but drops its down edge; anyKey
    // and anyKeyDown must part in the same way.
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    InputState::SetKey(KeyCode::Space, false);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // None is a valid argument that never reads as pressed, so an unbound action can be queried
    // without a special case.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, ComponentSeesOneDownAndOneUpPerPress) {
    auto* c = GameObject::Create("reader")->AddComponent<EdgeCounter>();
    // Two idle frames first, so a false edge at startup would show up in the totals.
    Frames(2);
    InputState::SetKey(KeyCode::JoystickButton5, true);
    Frames(5);
    InputState::SetKey(KeyCode::JoystickButton5, false);
    Frames(3);
    InputState::SetKey(KeyCode::JoystickButton5, true);
    Frames(1);
    // The first press is held for 5 frames and the second for 1, which gives 2 downs and 6 held
    // frames. Only the first press was released, hence 1 up.
    EXPECT_EQ(c->downs, 2);
    EXPECT_EQ(c->ups, 1);
    EXPECT_EQ(c->heldFrames, 6);
    // Another joystick's button is another key.
    EXPECT_FALSE(Input::GetKey(KeyCode::Joystick1Button5));
}

// Edges come from comparing the state at one frame with the next, not from a queue of events, so a
// press and release between two frames leaves no trace.
TEST_F(InputTest, ChangeUndoneBeforeTheFrameIsNeverSeen) {
    InputState::SetKey(KeyCode::A, true);
    InputState::SetKey(KeyCode::A, false);
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, MouseButtonsAreKeysAndPositionFollowsInjection) {
    InputState::SetMouseButton(1, true);
    InputState::SetMousePosition({320, 200, 0});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The key codes end at Mouse6, so 7 is out of range and must answer false.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::mousePosition().x, 320);
    EXPECT_EQ(Input::mousePosition().y, 200);
    InputState::SetMouseButton(1, false);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

// A joystick axis reports a position and stays put until set again; a mouse axis reports motion
// and falls back to 0 in a frame with no new input.
TEST_F(InputTest, AxesHoldTheirValueMouseAxesLastOneFrame) {
    EXPECT_TRUE(InputState::SetAxis("Axis 3", 0.75f));
    EXPECT_TRUE(InputState::SetAxis("J2 Axis 28", -1.0f));
    EXPECT_TRUE(InputState::SetAxis("Mouse X", 4.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis 3"), 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Axis 3"), 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("J2 Axis 28"), -1.0f);
    EXPECT_EQ(Input::GetAxis("J1 Axis 3"), 0) << "each joystick's axes are their own";
    // Joystick 2's axis 28 was set to -1 above, and that must not leak into the axis of the same
    // number without a joystick prefix.
    EXPECT_EQ(Input::GetAxis("Axis 28"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis 3"), 0.75f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "no new motion, no mouse movement";
    // Like any injected change, the release takes effect only at the next frame.
    InputState::ReleaseAll();
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Axis 3"), 0);
}

TEST_F(InputTest, AxisNamesOutsideTheSetAreRefusedAndLoggedOnce) {
    for (const char* name : {"Axis 1", "Axis 28", "J1 Axis 1", "J4 Axis 28", "Mouse X", "Mouse Y",
                             "Mouse ScrollWheel"})
        EXPECT_GE(InputSystem::AxisIndex(name), 0) << name;
    // Matching is exact: a number out of range, a leading zero, another letter case, a trailing
    // space or a lost space each make a name unknown, and the index is then negative.
    for (const char* name : {"Axis 0", "Axis 29", "Axis 03", "axis 3", "Axis", "Axis 3 ", "J0 Axis 1",
                             "J5 Axis 1", "J1 Axis 29", "J1Axis 1", "Mouse Z", ""})
        EXPECT_LT(InputSystem::AxisIndex(name), 0) << name;
    // 28 axes without a prefix, 28 for each of 4 joysticks and 3 for the mouse: 28 + 112 + 3 =
    // 143.
    EXPECT_EQ(InputSystem::AxisNames().size(), 28u + 4 * 28 + 3);

    EXPECT_FALSE(InputState::SetAxis("Axis 40", 1.0f));
    // Clears whatever the refused SetAxis may have logged, so the count below covers only the two
    // reads. Those return 0 and share one log line, which keeps a read in every frame from
    // flooding the log.
    log.Clear();
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Axis 40"), 0);
    EXPECT_EQ(Input::GetAxis("Axis 40"), 0);
    EXPECT_EQ(log.Count("Input axis Axis 40 is not set up"), 1);
}

TEST_F(InputTest, JoystickNamesAppearFromTheNextFrame) {
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    InputState::SetJoystickNames({"", "Xbox One Controller"});
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    Frames(1);
    // The blank first entry is kept, because a name's position tells which joystick it belongs to;
    // dropping it would move the controller to index 0.
    ASSERT_EQ(Input::GetJoystickNames().size(), 2u);
    EXPECT_EQ(Input::GetJoystickNames()[1], "Xbox One Controller");
}

// Input state belongs to the world, so a key still held when one world ends must not be held in
// the next.
TEST_F(InputTest, EachWorldStartsWithNothingPressed) {
    InputState::SetKey(KeyCode::Escape, true);
    Frames(1);
    ASSERT_TRUE(Input::GetKey(KeyCode::Escape));
    world_.reset();
    world_ = std::make_unique<World>();
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
