/*
 * Lists the connected XR devices and injects changes to them, all through the current world's
 * XRInputSystem. Listing reads this frame's devices, while connecting, disconnecting and setting
 * values edit the pending list that the next Poll copies over. A new handle can therefore be given
 * values at once, though it is not listed until that Poll.
 */
#include "platform/input/XRInputDevices.h"

#include <cmath>

#include "platform/input/XRInputSystem.h"

namespace plat {
namespace {

using C = XRDeviceCharacteristics;
using Usages = XRCommonUsages;

// Replaces NaN and infinities with 0, so they never reach readers; finite values are not clamped.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// No wanted bits means every device matches, since HasAll compares 0 with 0.
void XRInputDevices::GetDevices(std::vector<XRInputDevice>& out) { GetDevicesWithCharacteristics(C::None, out); }

void XRInputDevices::GetDevicesWithCharacteristics(XRDeviceCharacteristics wanted, std::vector<XRInputDevice>& out) {
    // `out` is replaced, not added to, so a caller can reuse one vector.
    out.clear();
    for (const auto& d : XRInputSystem::Current().devices()) {
        if (HasAll(d.characteristics, wanted)) out.emplace_back(d.id);
    }
}

XRInputDevice XRInputDevices::Connect(std::string name, XRDeviceCharacteristics characteristics,
                                      std::vector<XRFeatureUsage> features) {
    return XRInputDevice(XRInputSystem::Current().Connect(std::move(name), characteristics, std::move(features)));
}

// Both hands share one feature list, whose order is the order TryGetFeatureUsages reports. The
// hand's suffix is added to the name, so "Pad" becomes "Pad - Left" or "Pad - Right".
XRInputDevice XRInputDevices::ConnectTouchController(XRHandedness hand, std::string name) {
    const bool left = hand == XRHandedness::Left;
    std::vector<XRFeatureUsage> f = {
        {std::string(Usages::isTracked), XRFeatureType::Bool},
        {std::string(Usages::triggerButton), XRFeatureType::Bool},
        {std::string(Usages::trigger), XRFeatureType::Float},
        {std::string(Usages::gripButton), XRFeatureType::Bool},
        {std::string(Usages::grip), XRFeatureType::Float},
        {std::string(Usages::primaryButton), XRFeatureType::Bool},
        {std::string(Usages::primaryTouch), XRFeatureType::Bool},
        {std::string(Usages::secondaryButton), XRFeatureType::Bool},
        {std::string(Usages::secondaryTouch), XRFeatureType::Bool},
        {std::string(Usages::primary2DAxis), XRFeatureType::Vector2},
        {std::string(Usages::primary2DAxisClick), XRFeatureType::Bool},
        {std::string(Usages::primary2DAxisTouch), XRFeatureType::Bool},
    };
    if (left) f.push_back({std::string(Usages::menuButton), XRFeatureType::Bool});
    const C c = (left ? C::Left : C::Right) | C::Controller | C::TrackedDevice | C::HeldInHand;
    XRInputDevice d = Connect(name + (left ? " - Left" : " - Right"), c, std::move(f));
    // Works before the device is listed because the value goes to its pending entry. Without this
    // the controller would start out untracked, as feature values begin at false or zero.
    SetFeatureValue(d, Usages::isTracked, true);
    return d;
}

void XRInputDevices::Disconnect(XRInputDevice device) { XRInputSystem::Current().Disconnect(device.id()); }

// An unknown device, an unknown name and a type mismatch all give false and change nothing.
bool XRInputDevices::SetFeatureValue(XRInputDevice device, std::string_view usage, bool value) {
    auto* f = XRInputSystem::Current().FindPending(device.id(), usage, XRFeatureType::Bool);
    if (f) f->boolValue = value;
    return f != nullptr;
}

bool XRInputDevices::SetFeatureValue(XRInputDevice device, std::string_view usage, float value) {
    auto* f = XRInputSystem::Current().FindPending(device.id(), usage, XRFeatureType::Float);
    if (f) f->floatValue = Finite(value);
    return f != nullptr;
}

bool XRInputDevices::SetFeatureValue(XRInputDevice device, std::string_view usage, Vector2 value) {
    auto* f = XRInputSystem::Current().FindPending(device.id(), usage, XRFeatureType::Vector2);
    if (f) f->vectorValue = Vector2{Finite(value.x), Finite(value.y)};
    return f != nullptr;
}

}  // namespace plat
