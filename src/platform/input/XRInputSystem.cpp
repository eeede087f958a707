/*
 * Keeps two copies of the XR state, a pending one that injection edits and a current one that
 * readers see. Poll copies pending over current once per frame and works out the menu gesture's
 * press from the difference between them. Pending values persist from frame to frame until they
 * are set again.
 */
#include "platform/input/XRInputSystem.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace plat {

const XRInputSystem::Feature* XRInputSystem::Device::Find(std::string_view usage, XRFeatureType type) const {
    for (const Feature& f : features) {
        if (f.usage.name == usage && f.usage.type == type) return &f;
    }
    return nullptr;
}

XRInputSystem& XRInputSystem::Current() { return World::Current().System<XRInputSystem>(); }

XRInputSystem* XRInputSystem::CurrentOrNull() {
    World* w = World::CurrentOrNull();
    return w ? &w->System<XRInputSystem>() : nullptr;
}

void XRInputSystem::Poll() {
    // Copy-assigning into the existing elements keeps their storage, so a steady set of devices
    // costs no allocation per frame.
    devices_ = pending_;
    for (int h = 0; h < 2; ++h) {
        // Must run before the copy below, while hands_ still holds the previous frame. A gesture
        // held for three frames gives true, false, false.
        menuDown_[h] = pendingHands_[h].menuGesture && !hands_[h].menuGesture;
        hands_[h] = pendingHands_[h];
    }
}

const XRInputSystem::Device* XRInputSystem::FindDevice(uint32_t id) const {
    if (id == 0) return nullptr;
    for (const Device& d : devices_) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

uint32_t XRInputSystem::Connect(std::string name, XRDeviceCharacteristics c, std::vector<XRFeatureUsage> features) {
    Device d;
    // Counting starts at 1, which leaves 0 to mean no device, and a disconnected device's id is
    // not handed out again.
    d.id = nextId_++;
    d.name = std::move(name);
    d.characteristics = c;
    for (auto& u : features) d.features.push_back(Feature{std::move(u)});
    pending_.push_back(std::move(d));
    return pending_.back().id;
}

// An unknown id is ignored. Readers keep seeing the device until the next Poll.
void XRInputSystem::Disconnect(uint32_t id) {
    std::erase_if(pending_, [id](const Device& d) { return d.id == id; });
}

// Use the pointer right away: a later Connect or Disconnect can move or destroy the feature it
// points to.
XRInputSystem::Feature* XRInputSystem::FindPending(uint32_t id, std::string_view usage, XRFeatureType type) {
    for (Device& d : pending_) {
        if (d.id != id) continue;
        for (Feature& f : d.features) {
            if (f.usage.name == usage && f.usage.type == type) return &f;
        }
    }
    return nullptr;
}

}  // namespace plat
