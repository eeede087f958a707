#pragma once
// The connected XR input devices, found by characteristic bits, and the injection tests and
// scripts use to connect devices and move their inputs. Injected changes show from the next
// frame on: a device connected now is listed, and reads as valid, once the next frame starts.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/XRDeviceCharacteristics.h"
#include "platform/input/XRFeatureUsage.h"
#include "platform/input/XRHand.h"
#include "platform/input/XRInputDevice.h"
#include "platform/math/Vector2.h"

namespace plat {

class XRInputDevices {
public:
    static void GetDevices(std::vector<XRInputDevice>& out);
    // Devices that have every bit of `wanted` (and maybe others), in connection order.
    static void GetDevicesWithCharacteristics(XRDeviceCharacteristics wanted, std::vector<XRInputDevice>& out);

    // Injection.
    static XRInputDevice Connect(std::string name, XRDeviceCharacteristics characteristics,
                                 std::vector<XRFeatureUsage> features);
    // A touch controller held in the given hand (Left or Right + Controller + TrackedDevice +
    // HeldInHand) with the usual buttons, trigger, grip and thumbstick; the left one also has
    // the menu button.
    static XRInputDevice ConnectTouchController(XRHandedness hand,
                                                std::string name = "Simulated Touch Controller");
    static void Disconnect(XRInputDevice device);
    // False when the device has no feature of that name and type.
    static bool SetFeatureValue(XRInputDevice device, std::string_view usage, bool value);
    static bool SetFeatureValue(XRInputDevice device, std::string_view usage, float value);
    static bool SetFeatureValue(XRInputDevice device, std::string_view usage, Vector2 value);
};

}  // namespace plat
