#pragma once
// SDL's keyboard, mouse and joystick events into a world's input state, in the input facility's
// terms: classic key codes, "Axis n" and "Jn Axis n" for stick axes, JoystickButtonN and
// JoystickNButtonM for buttons, joystick names for the default control tables, and hot-plug;
// the game's pad rumble goes out to every connected stick that has motors.
#include <bitset>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

union SDL_Event;

namespace plat {

class InputSystem;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Before the frame's events: mouse motion is per frame.
    void BeginFrame(InputSystem& input);
    // One event; the window's drawable height turns SDL's top-down mouse rows into bottom-up ones.
    void Handle(const SDL_Event& e, InputSystem& input, int windowHeight);
    // After the frame's events; also plays the game's latest pad rumble request.
    void EndFrame(InputSystem& input);

private:
    int Slot(int instanceId) const;
    void Attach(int deviceIndex, InputSystem& input);
    void Detach(int instanceId, InputSystem& input);
    void PublishNames(InputSystem& input);
    void Rumble(const InputSystem& input);
    // A key or button goes down and up: a release that comes in the same frame as its press is
    // held over to the next frame, so a quick tap or click is still one frame down.
    void Key(InputSystem& input, KeyCode code, bool held);

    struct Stick {
        void* joystick = nullptr;
        int instanceId = -1;
        std::string name;
    };
    std::vector<Stick> sticks_;  // slot = joystick number - 1; a gap stays when one is unplugged
    std::vector<std::string> axisNames_;
    std::vector<std::string> names_;
    std::bitset<kKeyCodeCount> pressedThisFrame_, releaseNextFrame_;
    float mouseDx_ = 0, mouseDy_ = 0, wheel_ = 0;
    bool joystickInit_ = false;
    long long rumbleSent_ = 0;
};

}  // namespace plat
