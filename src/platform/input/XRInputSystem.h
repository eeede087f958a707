#pragma once
// The world's XR input: connected devices with their feature values, and the two tracked hands.
// Injected changes wait for the next frame start, like keys, so every reader in a frame sees the
// same values.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/input/XRDeviceCharacteristics.h"
#include "platform/input/XRFeatureUsage.h"
#include "platform/input/XRHand.h"
#include "platform/math/Vector2.h"

namespace plat {

class XRInputSystem : public WorldSystem {
public:
    struct Feature {
        XRFeatureUsage usage;
        bool boolValue = false;
        float floatValue = 0;
        Vector2 vectorValue;
    };
    struct Device {
        uint32_t id = 0;
        std::string name;
        XRDeviceCharacteristics characteristics = XRDeviceCharacteristics::None;
        std::vector<Feature> features;

        const Feature* Find(std::string_view usage, XRFeatureType type) const;
    };

    static XRInputSystem& Current();
    // Null when no world exists (a handle read after its world ended).
    static XRInputSystem* CurrentOrNull();

    int Order() const override { return -100; }
    void Poll() override;

    // This frame.
    const std::vector<Device>& devices() const { return devices_; }
    const Device* FindDevice(uint32_t id) const;
    const XRHand& hand(XRHandedness h) const { return hands_[size_t(h)]; }
    bool menuGestureDown(XRHandedness h) const { return menuDown_[size_t(h)]; }

    // Injection.
    uint32_t Connect(std::string name, XRDeviceCharacteristics c, std::vector<XRFeatureUsage> features);
    void Disconnect(uint32_t id);
    Feature* FindPending(uint32_t id, std::string_view usage, XRFeatureType type);
    XRHand& pendingHand(XRHandedness h) { return pendingHands_[size_t(h)]; }

private:
    std::vector<Device> pending_, devices_;
    XRHand pendingHands_[2], hands_[2];
    bool menuDown_[2] = {false, false};
    uint32_t nextId_ = 1;
};

}  // namespace plat
