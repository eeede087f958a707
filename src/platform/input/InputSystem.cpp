/*
 * Keeps input in two copies: the setters write a pending one, and Poll moves it into the one that
 * describes the current frame. Poll also compares the two to find which keys went down or up. Axes
 * live in flat arrays ordered by a fixed name table, and AxisIndex computes a position from the
 * name without searching that table, so the two must change together.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace plat {
namespace {

constexpr int kAxesPerStick = 28;
constexpr int kNamedSticks = 4;

// The order is 28 axes without a stick number, then 28 for each of 4 sticks, then the mouse. That
// puts "Mouse X" at 28 + 4 * 28 = 140 and makes 143 names.
struct AxisTable {
    std::vector<std::string> names;
    int mouseFirst = 0;  // index of "Mouse X"; the mouse axes are the last three
    AxisTable() {
        // Built by appending: GCC's optimiser warns on the concatenation in a Release build.
        for (int n = 1; n <= kAxesPerStick; ++n) {
            std::string name = "Axis ";
            name += std::to_string(n);
            names.push_back(std::move(name));
        }
        for (int j = 1; j <= kNamedSticks; ++j) {
            for (int n = 1; n <= kAxesPerStick; ++n) {
                std::string name = "J";
                name += std::to_string(j);
                name += " Axis ";
                name += std::to_string(n);
                names.push_back(std::move(name));
            }
        }
        mouseFirst = int(names.size());
        names.push_back("Mouse X");
        names.push_back("Mouse Y");
        names.push_back("Mouse ScrollWheel");
    }
};

// Built on first use, so it is ready whenever an InputSystem is constructed.
const AxisTable& Axes() {
    static const AxisTable t;
    return t;
}

// Parses the decimal at the end of `s`, 1..max; 0 when it is none.
int TrailingNumber(std::string_view s, int max) {
    // Two digits are enough for either maximum, and the limit keeps v at 99 or less.
    if (s.empty() || s.size() > 2) return 0;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    // A leading zero is refused, so "Axis 07" is not a second spelling of "Axis 7".
    return (s[0] != '0' && v >= 1 && v <= max) ? v : 0;
}

}  // namespace

InputSystem::InputSystem()
    : pendingAxes_(Axes().names.size(), 0.0f), axes_(Axes().names.size(), 0.0f) {}

InputSystem& InputSystem::Current() { return World::Current().System<InputSystem>(); }

const std::vector<std::string>& InputSystem::AxisNames() { return Axes().names; }

int InputSystem::AxisIndex(std::string_view name) {
    constexpr std::string_view kAxis = "Axis ";
    if (name.starts_with(kAxis)) {
        int n = TrailingNumber(name.substr(kAxis.size()), kAxesPerStick);
        return n ? n - 1 : -1;
    }
    // The size check comes first because substr(2) throws on a shorter name.
    if (name.size() > 2 && name[0] == 'J' && name.substr(2).starts_with(" Axis ")) {
        int j = TrailingNumber(name.substr(1, 1), kNamedSticks);
        int n = TrailingNumber(name.substr(2 + 6), kAxesPerStick);
        // The axes without a stick number fill the first 28 places, so stick j starts at 28 * j.
        // "J2 Axis 5" gives 28 * 2 + 5 - 1 = 60.
        return (j && n) ? kAxesPerStick * j + n - 1 : -1;
    }
    const int mouse = Axes().mouseFirst;
    if (name == "Mouse X") return mouse;
    if (name == "Mouse Y") return mouse + 1;
    if (name == "Mouse ScrollWheel") return mouse + 2;
    return -1;
}

void InputSystem::Poll() {
    // Both differences need the previous frame's held_, so they come before it is replaced. A key
    // kept down for two frames is in down_ in the first only, since held_ has it by the second.
    down_ = pendingKeys_ & ~held_;
    up_ = held_ & ~pendingKeys_;
    held_ = pendingKeys_;
    std::copy(pendingAxes_.begin(), pendingAxes_.end(), axes_.begin());
    // Mouse axes are this frame's motion: without new motion the mouse stands still.
    const size_t mouse = size_t(Axes().mouseFirst);
    // Only the pending values are cleared, after the copy, so this frame still reads its motion.
    // Stick axes keep their last value until they are set again.
    std::fill(pendingAxes_.begin() + long(mouse), pendingAxes_.end(), 0.0f);
    joysticks_ = pendingJoysticks_;
    mouse_ = pendingMouse_;
}

void InputSystem::SetKey(KeyCode code, bool held) {
    int c = int(code);
    // Codes outside the range are ignored, which keeps the index within the key set.
    if (c <= 0 || c >= kKeyCodeCount) return;
    pendingKeys_.set(size_t(c), held);
}

bool InputSystem::SetAxis(std::string_view name, float value) {
    int i = AxisIndex(name);
    if (i < 0) {
        // Logged on every call, unlike an unknown name that is read.
        Log::ErrorFormat("Input axis {0} is not set up", name);
        return false;
    }
    // NaN and infinity become 0. The value replaces the pending one, so of two mouse motions set
    // before the same Poll only the later counts.
    pendingAxes_[size_t(i)] = std::isfinite(value) ? value : 0.0f;
    return true;
}

void InputSystem::SetJoystickNames(std::vector<std::string> names) { pendingJoysticks_ = std::move(names); }

void InputSystem::SetMousePosition(Vector3 position) { pendingMouse_ = position; }

// Changes only the pending state: keys now held show as up at the next Poll. Joystick names and
// the mouse position stay.
void InputSystem::ReleaseAll() {
    pendingKeys_.reset();
    std::fill(pendingAxes_.begin(), pendingAxes_.end(), 0.0f);
}

void InputSystem::ReportUnknownAxis(std::string_view name) {
    if (std::find(reportedAxes_.begin(), reportedAxes_.end(), name) != reportedAxes_.end()) return;
    reportedAxes_.emplace_back(name);
    Log::ErrorFormat("Input axis {0} is not set up", name);
}

void InputSystem::SetGamepadRumble(float low, float high, float seconds) {
    // The finite check is needed because clamp passes NaN through. A strength of 1.5 becomes 1,
    // and -0.2 becomes 0.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    // Grows with every call, so a repeated request with the same strengths and time can still be
    // told from the one before.
    const long long serial = rumble_.serial + 1;
    rumble_ = Rumble{unit(low), unit(high), std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f, serial};
}

}  // namespace plat
