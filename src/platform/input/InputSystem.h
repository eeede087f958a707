#pragma once
// The world's keyboard, mouse and joystick state. What tests, scripts or a desktop backend inject
// waits until the next frame starts; Poll then makes it this frame's state and works out which
// keys went down or up since the previous frame, so edges last exactly one frame.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"

namespace plat {

class InputSystem : public WorldSystem {
public:
    InputSystem();
    static InputSystem& Current();

    int Order() const override { return -100; }  // before anything that reads input
    void Poll() override;

    // Named axes: "Axis 1".."Axis 28" (any joystick), "J1 Axis 1".."J4 Axis 28", "Mouse X",
    // "Mouse Y", "Mouse ScrollWheel". -1 for any other name.
    static int AxisIndex(std::string_view name);
    static const std::vector<std::string>& AxisNames();

    // Injection (takes effect at the next Poll).
    void SetKey(KeyCode code, bool held);
    bool SetAxis(std::string_view name, float value);
    void SetJoystickNames(std::vector<std::string> names);
    void SetMousePosition(Vector3 position);
    void ReleaseAll();

    // This frame.
    bool Held(KeyCode code) const { return Test(held_, code); }
    bool Down(KeyCode code) const { return Test(down_, code); }
    bool Up(KeyCode code) const { return Test(up_, code); }
    bool AnyHeld() const { return held_.any(); }
    bool AnyDown() const { return down_.any(); }
    float Axis(int index) const { return axes_[size_t(index)]; }
    const std::vector<std::string>& joystickNames() const { return joysticks_; }
    Vector3 mousePosition() const { return mouse_; }

    // The game pad's two rumble motors (low and high frequency), strengths 0..1, for `seconds`;
    // all zero stops them. The desktop backend plays the latest request on every connected pad.
    struct Rumble {
        float low = 0;
        float high = 0;
        float seconds = 0;
        long long serial = 0;  // counts requests, so a backend sends each one once
    };
    void SetGamepadRumble(float low, float high, float seconds);
    const Rumble& gamepadRumble() const { return rumble_; }

    // Reports an unknown axis name once per name.
    void ReportUnknownAxis(std::string_view name);

private:
    using Keys = std::bitset<kKeyCodeCount>;
    static bool Test(const Keys& keys, KeyCode code) {
        int c = int(code);
        return c > 0 && c < kKeyCodeCount && keys.test(size_t(c));
    }

    Keys pendingKeys_, held_, down_, up_;
    std::vector<float> pendingAxes_, axes_;
    std::vector<std::string> pendingJoysticks_, joysticks_;
    Vector3 pendingMouse_, mouse_;
    std::vector<std::string> reportedAxes_;
    Rumble rumble_;
};

}  // namespace plat
