/*
 * Answers every question about a device by looking its id up again in the current world's
 * XRInputSystem. The handle stores nothing but the id, so no pointer can go stale between frames.
 * Reads see the state of the last Poll, which is why a freshly connected device is not valid yet.
 */
#include "platform/input/XRInputDevice.h"

#include "platform/input/XRInputSystem.h"

namespace plat {
namespace {

// Null for id 0 (a default-made handle), when no world exists, or when this frame's list lacks the
// id.
const XRInputSystem::Device* Lookup(uint32_t id) {
    if (id == 0) return nullptr;
    XRInputSystem* s = XRInputSystem::CurrentOrNull();
    return s ? s->FindDevice(id) : nullptr;
}

const XRInputSystem::Feature* LookupFeature(uint32_t id, std::string_view usage, XRFeatureType type) {
    const XRInputSystem::Device* d = Lookup(id);
    return d ? d->Find(usage, type) : nullptr;
}

}  // namespace

bool XRInputDevice::isValid() const { return Lookup(id_) != nullptr; }

const std::string& XRInputDevice::name() const {
    static const std::string kEmpty;
    const XRInputSystem::Device* d = Lookup(id_);
    return d ? d->name : kEmpty;
}

XRDeviceCharacteristics XRInputDevice::characteristics() const {
    const XRInputSystem::Device* d = Lookup(id_);
    return d ? d->characteristics : XRDeviceCharacteristics::None;
}

bool XRInputDevice::TryGetFeatureUsages(std::vector<XRFeatureUsage>& out) const {
    const XRInputSystem::Device* d = Lookup(id_);
    // Clearing here keeps a caller's reused vector from showing the features of an earlier device.
    if (!d) {
        out.clear();
        return false;
    }
    // Assigning over the kept entries reuses their text, so a per-frame scan costs nothing.
    out.resize(d->features.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = d->features[i].usage;
    return true;
}

// The overload fixes the type searched for, so asking for "Trigger" as a bool fails if the device
// has it only as a float. `value` is left alone on failure.
bool XRInputDevice::TryGetFeatureValue(std::string_view usage, bool& value) const {
    const auto* f = LookupFeature(id_, usage, XRFeatureType::Bool);
    if (f) value = f->boolValue;
    return f != nullptr;
}

bool XRInputDevice::TryGetFeatureValue(std::string_view usage, float& value) const {
    const auto* f = LookupFeature(id_, usage, XRFeatureType::Float);
    if (f) value = f->floatValue;
    return f != nullptr;
}

bool XRInputDevice::TryGetFeatureValue(std::string_view usage, Vector2& value) const {
    const auto* f = LookupFeature(id_, usage, XRFeatureType::Vector2);
    if (f) value = f->vectorValue;
    return f != nullptr;
}

}  // namespace plat
