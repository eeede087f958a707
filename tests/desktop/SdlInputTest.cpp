// SDL's own events, pushed or from a virtual joystick, reach the game's input reads.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Essentials.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Pushes SDL events or drives a virtual joystick, runs frames of a test world, then checks what
// the game side reads. Each test starts with DesktopSystem opened on a 320 by 240 window. Queued
// events show up in the input reads only once Frames has run, so every check follows the order
// push, Frames, read. Single-frame results, such as a key's down edge, must be read before the
// next Frames call. The last test follows window focus to a component instead of input.
class SdlInputTest : public test::WorldTest {
protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        // An unset and an empty DISPLAY both count as no display. Skipping in SetUp also keeps the
        // test body from running, so no test meets a world without its window.
        if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
        // The test's window is hidden, so never focused; SDL drops stick events without focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string why;
        ASSERT_TRUE(DesktopSystem::Open(world(), {320, 240, false, false}, why)) << why;
    }
    // Fills in the keycode but leaves the scancode zero, so the key has to be recognised by its
    // keycode. SDL_PushEvent returns 1 only if the event was queued. A failed ASSERT here leaves
    // this helper, not the calling test.
    static void Key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

TEST_F(SdlInputTest, KeysAndMouseButtonsBecomeClassicKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_w, KeyCode::W},          {SDLK_SPACE, KeyCode::Space},      {SDLK_UP, KeyCode::UpArrow},
        {SDLK_F3, KeyCode::F3},        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_ESCAPE, KeyCode::Escape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        Key(c.sym, true);
        // Press and release get a frame each, so the down edge and the up edge are seen
        // separately.
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        Key(c.sym, false);
        Frames(1);
        EXPECT_FALSE(Input::GetKey(c.key));
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    Frames(1);
    // SDL numbers the right button 3, while the game reads it as 1 and the left one as 0.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// A tap or click whose release comes before the frame reads it (a touchpad's tap, a quick key)
// is still one frame down, then one frame up.
TEST_F(SdlInputTest, APressReleasedWithinOneFrameIsStillOneFrameDown) {
    SDL_Event e{};
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    Key(SDLK_SPACE, true);
    Key(SDLK_SPACE, false);
    // Both presses and both releases are already queued here. This frame must show only the
    // presses, and the releases wait for the next one.
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // A press held across frames is released when its release comes.
    Key(SDLK_w, true);
    // The down edge has already been shown by the time this release comes, so it takes effect in
    // the very next frame.
    Frames(2);
    Key(SDLK_w, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlInputTest, MouseMotionIsOneFramesAxisAndPositionCountsFromTheBottom) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 40;
    e.motion.y = 30;
    e.motion.xrel = 20;
    e.motion.yrel = -10;
    SDL_PushEvent(&e);
    Frames(1);
    // 20 pixels to the right read as 2.0, a tenth per pixel. SDL's y grows downwards, so -10 is
    // upward motion and reads as +1.0.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 1.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 40);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 240 - 30);
    // With no new motion the axis falls back to zero instead of keeping its last value.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
}

TEST_F(SdlInputTest, VirtualJoystickNameAxesButtonsAndUnplug) {
    // Four axes, eight buttons and no hats.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 8, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frames(1);
    ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
    EXPECT_FALSE(Input::GetJoystickNames()[0].empty());
    SDL_Joystick* j = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !j; ++i) {
        // SDL_JoystickFromInstanceID finds only joysticks that are already open, so a non-null
        // result also shows that the frame above opened the pad.
        if (SDL_JoystickIsVirtual(i)) j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    }
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, 1, -32767);
    SDL_JoystickSetVirtualButton(j, 2, SDL_PRESSED);
    // Turns the values set on the virtual pad into SDL events, ready for the next frame.
    SDL_JoystickUpdate();
    Frames(1);
    // SDL counts axes from 0 and the game's names from 1, so SDL axis 1 is "Axis 2". Buttons count
    // from 0 on both sides.
    EXPECT_NEAR(Input::GetAxisRaw("Axis 2"), -1.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxisRaw("J1 Axis 2"), -1.0f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Axis 1"), 0);
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton2));
    EXPECT_TRUE(Input::GetKey(KeyCode(int(KeyCode::Joystick1Button0) + 2)));

    // Detaching takes the device index, not the instance id. The axis and button are still held
    // here, and must read as at rest once the pad is gone.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frames(1);
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    EXPECT_EQ(Input::GetAxisRaw("Axis 2"), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton2));
}

// What a virtual pad's motors were told, with SDL's clock.
struct MotorCall {
    Uint16 low, high;
    Uint32 at;
};
// SDL calls this with the userdata from the pad's description. Returning 0 reports success.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<std::vector<MotorCall>*>(userdata)->push_back({low, high, SDL_GetTicks()});
    return 0;
}

TEST_F(SdlInputTest, TheGamesPadRumbleDrivesThePadsMotorsForItsDuration) {
    // The pad keeps a pointer to this vector, so it must outlive the pad, which is detached at the
    // end of the test.
    std::vector<MotorCall> calls;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 4;
    desc.nbuttons = 8;
    desc.name = "Rumble Pad";
    desc.userdata = &calls;
    desc.Rumble = RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frames(1);
    ASSERT_EQ(Input::GetJoystickNames().size(), 1u);

    // Strengths scale to 16 bits with rounding: 0.5 * 65535 = 32767.5 gives 32768, and 0.25 gives
    // 16384. The duration is in seconds, so 0.2 is 200 ms.
    InputSystem::Current().SetGamepadRumble(0.5f, 0.25f, 0.2f);
    const Uint32 sent = SDL_GetTicks();
    Frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].low, 32768);
    EXPECT_EQ(calls[0].high, 16384);
    Frames(3);
    EXPECT_EQ(calls.size(), 1u);  // one request, one call
    // Left alone, the motors stop when the request's time is up.
    while (calls.size() < 2 && SDL_GetTicks() - sent < 1000) {
        // The stop depends on real time, so the loop sleeps between frames. It gives up after a
        // second if no stop comes.
        SDL_Delay(10);
        Frames(1);
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].low, 0);
    EXPECT_EQ(calls[1].high, 0);
    // The 200 ms asked for may measure slightly short, or longer on a slow machine.
    EXPECT_GE(calls[1].at - sent, 190u);
    EXPECT_LE(calls[1].at - sent, 400u);

    // A stop request stops them at once.
    InputSystem::Current().SetGamepadRumble(1, 0, 5);
    // This frame sends the start before the stop replaces it. Five seconds is far from over, so
    // the fourth call can come only from the stop request.
    Frames(1);
    InputSystem::Current().SetGamepadRumble(0, 0, 0);
    Frames(1);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].low, 65535);
    EXPECT_EQ(calls[3].low, 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frames(1);
}

}  // namespace

namespace {

// Records the application focus the world tells its components.
class FocusProbe : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FocusProbe)
    std::vector<bool> seen;
    // Keeps every call in order, so a repeated or missing notification shows up in the comparison.
    void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
};
[[maybe_unused]] void FocusProbe::Register(plat::TypeRegistry&) {}

TEST_F(SdlInputTest, TheWindowsFocusReachesComponentsAsTheApplicationsFocusOncePerChange) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    Frames(1);
    auto* desktop = world().FindSystem<DesktopSystem>();
    ASSERT_NE(desktop, nullptr);
    auto focus = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The event has to carry the id of the desktop's own window to count as that window's
        // focus.
        e.window.windowID = desktop->window()->id();
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);  // the same state again is no change
    Frames(1);
    // Two losses give a single false, and the frame run before them added nothing.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false}));
    EXPECT_FALSE(desktop->focused());
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
}

}  // namespace
