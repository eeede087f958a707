#pragma once
// A handle to an XR input device. It stays cheap to copy and keep; once the device disconnects
// the handle reads as invalid, and a device that reconnects gets a new handle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/XRDeviceCharacteristics.h"
#include "platform/input/XRFeatureUsage.h"
#include "platform/math/Vector2.h"

namespace plat {

class XRInputDevice {
public:
    XRInputDevice() = default;
    explicit XRInputDevice(uint32_t id) : id_(id) {}

    bool isValid() const;
    // Empty when not valid. The reference lasts until the next frame starts.
    const std::string& name() const;
    XRDeviceCharacteristics characteristics() const;

    // The device's features in its own order; false (and `out` empty) when not valid.
    bool TryGetFeatureUsages(std::vector<XRFeatureUsage>& out) const;
    // False when the device is not valid or has no feature of that name and type.
    bool TryGetFeatureValue(std::string_view usage, bool& value) const;
    bool TryGetFeatureValue(std::string_view usage, float& value) const;
    bool TryGetFeatureValue(std::string_view usage, Vector2& value) const;

    uint32_t id() const { return id_; }
    friend bool operator==(XRInputDevice a, XRInputDevice b) { return a.id_ == b.id_; }

private:
    uint32_t id_ = 0;
};

}  // namespace plat
