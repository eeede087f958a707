#pragma once
// What an XR input device is, as bits. Stored bindings keep these numbers.
#include <cstdint>
#include <string>

namespace plat {

enum class XRDeviceCharacteristics : uint32_t {
    None = 0,
    HeadMounted = 1,
    Camera = 2,
    HeldInHand = 4,
    HandTracking = 8,
    EyeTracking = 16,
    TrackedDevice = 32,
    Controller = 64,
    TrackingReference = 128,
    Left = 256,
    Right = 512,
    Simulated6DOF = 1024,
};

constexpr XRDeviceCharacteristics operator|(XRDeviceCharacteristics a, XRDeviceCharacteristics b) {
    return XRDeviceCharacteristics(uint32_t(a) | uint32_t(b));
}
constexpr XRDeviceCharacteristics operator&(XRDeviceCharacteristics a, XRDeviceCharacteristics b) {
    return XRDeviceCharacteristics(uint32_t(a) & uint32_t(b));
}
// Every bit of `wanted` is set in `have`.
constexpr bool HasAll(XRDeviceCharacteristics have, XRDeviceCharacteristics wanted) {
    return (uint32_t(have) & uint32_t(wanted)) == uint32_t(wanted);
}

// The names of the set bits, lowest first: "HeldInHand, TrackedDevice, Controller, Right";
// "None" for no bits. Bits without a name are written as their number.
std::string ToString(XRDeviceCharacteristics c);

}  // namespace plat
