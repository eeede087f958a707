/*
 * Translates SDL events into the key, axis and mouse state of an InputSystem. A frame runs
 * BeginFrame, then Handle for each event, then EndFrame. BeginFrame zeroes the motion sums and
 * delivers releases held over from the previous frame; Handle applies keys, stick axes and the
 * pointer position at once but only adds up relative motion and wheel; EndFrame writes those sums
 * out as axes and passes on rumble. Sticks live in numbered slots, and the slot picks which
 * per-stick names and codes an event reaches besides the shared ones.
 */
#include "platform/desktop/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"

namespace plat {
namespace {

constexpr int kAxes = 28;        // per joystick, as the input facility names them
constexpr int kNamedSticks = 4;  // "J1 Axis n" .. "J4 Axis n"
constexpr int kButtons = 20;     // per joystick
// Sticks past the eighth reach only the shared button codes, as those past the fourth reach only
// the shared axes.
constexpr int kNumberedSticks = 8;
constexpr float kMouseScale = 0.1f;  // axis units per pixel of motion

KeyCode FromSdl(SDL_Keycode k) {
    // Printable keys share their numbers with the classic codes.
    if (k >= 8 && k <= 127) return KeyCode(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    // SDL's F13 does not follow F12 in number, so it needs a range of its own.
    if (k >= SDLK_F13 && k <= SDLK_F15) return KeyCode(int(KeyCode::F13) + (k - SDLK_F13));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        // SDL numbers keypad 0 after keypad 9, so it falls outside the 1 to 9 range above.
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_LGUI:
            return KeyCode::LeftWindows;
        case SDLK_RGUI:
            return KeyCode::RightWindows;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right from 1, while the offsets from Mouse0 run left, right, middle.
// Other buttons give -1, which Handle drops.
int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

SdlInput::SdlInput() {
    // Names are made once so that moving a stick costs no allocation.
    for (int n = 1; n <= kAxes; ++n) axisNames_.push_back("Axis " + std::to_string(n));
    // The shared names fill indices 0 to 27 and each stick's block of 28 follows, so a slot's
    // entry is kAxes * (slot + 1) + axis: slot 1, axis 3 gives 59, "J2 Axis 4".
    for (int j = 1; j <= kNamedSticks; ++j) {
        for (int n = 1; n <= kAxes; ++n)
            axisNames_.push_back("J" + std::to_string(j) + " Axis " + std::to_string(n));
    }
    joystickInit_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

SdlInput::~SdlInput() {
    for (Stick& s : sticks_) {
        if (s.joystick) SDL_JoystickClose(static_cast<SDL_Joystick*>(s.joystick));
    }
    if (joystickInit_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlInput::BeginFrame(InputSystem& input) {
    mouseDx_ = mouseDy_ = wheel_ = 0;
    pressedThisFrame_.reset();
    if (releaseNextFrame_.none()) return;
    // Held-over releases go out before this frame's events, so a key pressed again now goes up
    // first and then down. Code 0 is skipped because Key never stores it.
    for (size_t c = 1; c < releaseNextFrame_.size(); ++c)
        if (releaseNextFrame_.test(c)) input.SetKey(KeyCode(int(c)), false);
    releaseNextFrame_.reset();
}

void SdlInput::Key(InputSystem& input, KeyCode code, bool held) {
    const int c = int(code);
    if (c <= 0 || c >= kKeyCodeCount) return;
    if (held) {
        // A new press cancels a pending release: down, up, down within one frame leaves the key
        // held.
        releaseNextFrame_.reset(size_t(c));
        pressedThisFrame_.set(size_t(c));
        input.SetKey(code, true);
    } else if (pressedThisFrame_.test(size_t(c))) {
        // For a tap, the press sets the key in this frame, the release only marks it, and the next
        // BeginFrame lets it go.
        releaseNextFrame_.set(size_t(c));
    } else {
        input.SetKey(code, false);
    }
}

int SdlInput::Slot(int instanceId) const {
    for (size_t i = 0; i < sticks_.size(); ++i) {
        if (sticks_[i].joystick && sticks_[i].instanceId == instanceId) return int(i);
    }
    return -1;
}

void SdlInput::Attach(int deviceIndex, InputSystem& input) {
    SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
    if (!j) return;
    const int id = SDL_JoystickInstanceID(j);
    // Opening a stick that is already open gives the same instance again and raises SDL's open
    // count, so the extra open is closed.
    if (Slot(id) >= 0) {
        SDL_JoystickClose(j);
        return;
    }
    // A re-plugged stick takes the first free number, as it had before when it was the only one.
    auto free = std::find_if(sticks_.begin(), sticks_.end(), [](const Stick& s) { return !s.joystick; });
    if (free == sticks_.end()) free = sticks_.insert(sticks_.end(), Stick{});
    const char* name = SDL_JoystickName(j);
    *free = Stick{j, id, name ? name : ""};
    PublishNames(input);
}

void SdlInput::Detach(int instanceId, InputSystem& input) {
    int slot = Slot(instanceId);
    if (slot < 0) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(sticks_[size_t(slot)].joystick));
    // The slot is emptied rather than erased, since erasing would renumber the sticks after it.
    sticks_[size_t(slot)] = Stick{};
    // Its axes and buttons at rest, so nothing stays pushed after the cable came out.
    for (int a = 0; a < kAxes; ++a) {
        if (slot < kNamedSticks) input.SetAxis(axisNames_[size_t(kAxes * (slot + 1) + a)], 0);
        input.SetAxis(axisNames_[size_t(a)], 0);
    }
    for (int b = 0; b < kButtons; ++b) {
        input.SetKey(KeyCode(int(KeyCode::JoystickButton0) + b), false);
        if (slot < kNumberedSticks)
            input.SetKey(KeyCode(int(KeyCode::JoystickButton0) + kButtons * (slot + 1) + b), false);
    }
    PublishNames(input);
}

void SdlInput::PublishNames(InputSystem& input) {
    names_.clear();
    // A gap between connected sticks stays as an empty name, so a position in the list still
    // matches the stick's number; only trailing empties are cut. With the second of three
    // unplugged the list is first, empty, third.
    for (const Stick& s : sticks_) names_.push_back(s.joystick ? s.name : std::string());
    while (!names_.empty() && names_.back().empty()) names_.pop_back();
    input.SetJoystickNames(names_);
}

void SdlInput::Handle(const SDL_Event& e, InputSystem& input, int windowHeight) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key-downs for a key already held, and only the first is a
            // press.
            if (e.key.repeat) break;
            KeyCode k = FromSdl(e.key.keysym.sym);
            if (k != KeyCode::None) Key(input, k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = MouseButton(e.button.button);
            if (b >= 0) Key(input, KeyCode(int(KeyCode::Mouse0) + b), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            mouseDx_ += float(e.motion.xrel);
            mouseDy_ -= float(e.motion.yrel);  // up is positive
            // In a window 720 high, SDL's y = 0 becomes 720 and y = 719 becomes 1.
            input.SetMousePosition({float(e.motion.x), float(windowHeight - e.motion.y), 0});
            break;
        case SDL_MOUSEWHEEL:
            wheel_ += e.wheel.preciseY;
            break;
        case SDL_JOYDEVICEADDED:
            // Here which is a device index, while in the removal, axis and button events it is an
            // instance id.
            Attach(e.jdevice.which, input);
            break;
        case SDL_JOYDEVICEREMOVED:
            Detach(e.jdevice.which, input);
            break;
        case SDL_JOYAXISMOTION: {
            int slot = Slot(e.jaxis.which);
            if (slot < 0 || e.jaxis.axis >= kAxes) break;
            // SDL's range is -32768 to 32767, so a full negative push comes out slightly below -1
            // and is clamped.
            float v = std::clamp(float(e.jaxis.value) / 32767.0f, -1.0f, 1.0f);
            input.SetAxis(axisNames_[e.jaxis.axis], v);
            if (slot < kNamedSticks) input.SetAxis(axisNames_[size_t(kAxes * (slot + 1) + e.jaxis.axis)], v);
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            int slot = Slot(e.jbutton.which);
            if (slot < 0 || e.jbutton.button >= kButtons) break;
            bool held = e.type == SDL_JOYBUTTONDOWN;
            // A button drives a shared code and its stick's own: slot 0, button 3 sets
            // JoystickButton0 + 3 and JoystickButton0 + 23.
            Key(input, KeyCode(int(KeyCode::JoystickButton0) + e.jbutton.button), held);
            if (slot < kNumberedSticks)
                Key(input, KeyCode(int(KeyCode::JoystickButton0) + kButtons * (slot + 1) + e.jbutton.button), held);
            break;
        }
        default:
            break;
    }
}

void SdlInput::EndFrame(InputSystem& input) {
    // Written even when nothing moved, so the axes fall back to 0; 10 pixels of motion give 1.0.
    input.SetAxis("Mouse X", mouseDx_ * kMouseScale);
    input.SetAxis("Mouse Y", mouseDy_ * kMouseScale);
    input.SetAxis("Mouse ScrollWheel", wheel_ * 0.1f);
    Rumble(input);
}

void SdlInput::Rumble(const InputSystem& input) {
    const InputSystem::Rumble& r = input.gamepadRumble();
    // A request goes out once, when its serial differs from the last one sent; a stick plugged in
    // later does not get it.
    if (r.serial == rumbleSent_) return;
    rumbleSent_ = r.serial;
    // Clamped before scaling so an out-of-range strength cannot wrap in 16 bits; 0.5 becomes
    // 32768.
    auto motor = [](float v) { return Uint16(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    // A request that is still running has at least a millisecond left; SDL takes 0 as "stop".
    const Uint32 ms = r.low > 0 || r.high > 0 ? Uint32(std::max(1L, std::lround(r.seconds * 1000.0f))) : 0;
    for (const Stick& s : sticks_) {
        // Sticks without motors refuse; that is not worth a message every frame.
        if (s.joystick) SDL_JoystickRumble(static_cast<SDL_Joystick*>(s.joystick), motor(r.low), motor(r.high), ms);
    }
}

}  // namespace plat
