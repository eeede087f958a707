/*
 * Holds one control's binding to a key, a named axis, an XR controller feature or a virtual
 * joystick axis, and persists, reads and describes it. The hardware type decides which of the
 * other fields count, and nearly every method branches on it. Setters change the fields and then
 * save; loading rebuilds them from whichever preference keys exist. Float reads are raw, with
 * inversion applied by the on/off test or handed to the caller as a multiplier. An XR binding is
 * stored as device flags plus a feature name, so the live device has to be found again after a
 * load.
 */
#include "core/controls/ShipControlData.h"

#include <stdexcept>

#include "core/BuildSettings.h"
#include "core/Config.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/XRInputDevices.h"
#include "platform/prefs/PrefStore.h"
#include "platform/xr/Headset.h"

using plat::KeyCode;
using plat::Log;
using plat::PrefStore;
using plat::XRDeviceCharacteristics;

namespace {

// Suffixes appended to a binding's base key. They are part of the saved format, so changing one
// makes existing bindings unreadable. A new suffix also has to join the list in ClearPrefs and the
// drop lists in Save, or old values survive a rebind.
constexpr const char* kInv = "inv";
constexpr const char* kXrDevice = "xrDevice";
constexpr const char* kXrFeature = "xrFeature";
constexpr const char* kXrAxisDirection = "xrAxisDirection";
constexpr const char* kVirtHand = "_virt_hand";
constexpr const char* kVirtAxis = "_virt_axis";

// Asks for the current store on every use instead of keeping a reference, so reads and writes
// follow whichever store is current at that moment.
PrefStore& ControlDataPrefs() {
    return PrefStore::Current();
}

bool Has(XRDeviceCharacteristics flags, XRDeviceCharacteristics bit) {
    return plat::HasAll(flags, bit);
}

// The text after the switch is reachable because Load casts a stored integer straight to this
// enum, and that integer need not match an enumerator.
const char* VirtualAxisName(VirtualJoystick::Axis a) {
    switch (a) {
        case VirtualJoystick::Axis::None:
            return "None";
        case VirtualJoystick::Axis::RotateX:
            return "RotateX";
        case VirtualJoystick::Axis::RotateY:
            return "RotateY";
        case VirtualJoystick::Axis::RotateZ:
            return "RotateZ";
        case VirtualJoystick::Axis::SlideX:
            return "SlideX";
        case VirtualJoystick::Axis::SlideY:
            return "SlideY";
        case VirtualJoystick::Axis::SlideZ:
            return "SlideZ";
    }
    return "Unknown";
}

// The hand is a plain integer that can come from the preferences, so an unexpected value such as 5
// is shown as "5" and does not fail.
std::string HandName(int hand) {
    switch (hand) {
        case -1:
            return "None";
        case 0:
            return "HandLeft";
        case 1:
            return "HandRight";
        default:
            return std::to_string(hand);
    }
}

// The labels the maker prints on its own controllers.
std::string MakerFeatureLabel(const std::string& feature, bool left) {
    // Feature names are matched exactly. Only the primary and secondary buttons depend on the
    // hand; a feature with no label here keeps its own name.
    if (feature == "Primary2DAxis") return "Thumbstick";
    if (feature == "Primary2DAxisClick") return "Thumbstick Press";
    if (feature == "PrimaryButton") return left ? "X" : "A";
    if (feature == "SecondaryButton") return left ? "Y" : "B";
    if (feature == "MenuButton") return "Menu";
    return feature;
}

}  // namespace

// A delegating constructor cannot initialise other members, so the prefix is assigned in the body.
// Nothing is read from or written to the preferences here.
ShipControlData::ShipControlData(std::string prefix, ShipControl c, const std::string& hardwareName, bool inv)
    : ShipControlData(c, hardwareName, inv) {
    persistPrefix = std::move(prefix);
}

ShipControlData::ShipControlData(ShipControl c, const std::string& hardwareName, bool inv)
    : control(c), inverted(inv) {
    SetAsEither(hardwareName);
}

ShipControlData::ShipControlData(ShipControl c, KeyCode key, bool inv)
    : control(c), keyCode(key), hardwareType(Hardware::Button), inverted(inv) {}

// The controller may not be connected yet. In that case the flags and feature name are kept and
// the binding is marked as awaiting its controller.
ShipControlData::ShipControlData(ShipControl c, XRDeviceCharacteristics flags, std::string featureName,
                                 XrAxisDirection direction, bool inv)
    : control(c),
      hardwareType(Hardware::XR),
      inverted(inv),
      xrDeviceFlags(flags),
      xrFeatureName(std::move(featureName)),
      xrAxisDirection(direction) {
    FindMotionController();
}

ShipControlData::ShipControlData(ShipControl c, int hand, VirtualJoystick::Axis vAxis, bool inv)
    : virtualAxis(vAxis),
      virtualHand(hand),
      control(c),
      hardwareType(Hardware::VirtualJoystick),
      inverted(inv) {}

// Throws for NONE, COUNT and anything outside the enum, because those have no display name to
// return.
std::string ShipControlData::Mnemonic(ShipControl c) {
    const ShipControlInfo* info = ShipControlInfoOf(c);
    if (!info) throw std::logic_error("Missing Mnemonic mapping for " + ShipControlName(c));
    return info->mnemonic;
}

ShipControlType ShipControlData::ControlType(ShipControl c) {
    const ShipControlInfo* info = ShipControlInfoOf(c);
    if (!info) throw std::logic_error("Missing control type mapping for " + ShipControlName(c));
    return info->kind;
}

// Picks the controls worth teaching under the current settings. Buttons are settled by the first
// two tests, so only full and half axes reach the end.
bool ShipControlData::ShowInTutorial(ShipControl c) {
    int v = int(c);
    // The upper bound is written as a number, so a control added before COUNT needs it raised, or
    // this throws for the new control.
    if (v < 1 || v > 34) throw std::logic_error("Missing Mnemonic mapping for " + ShipControlName(c));
    if ((c >= ShipControl::PrimaryFire && c <= ShipControl::Menu) || c == ShipControl::Cruise) return true;
    if (c == ShipControl::Recentre || c == ShipControl::PushToTalkAll || c == ShipControl::PushToTalkTeam)
        return false;
    // The cursor controls are the last block of the enum, 29 to 34, so one comparison covers them
    // all. A control added after them would be hidden in VR too.
    if (c >= ShipControl::CursorVertical && plat::Headset::Get().isVrEnabled()) return false;
    // A full axis and its two halves are alternatives, and only one form is shown. With split axes
    // off, Pitch is shown and PitchUp is not; with them on, it is the other way round.
    return ControlType(c) == ShipControlType::FullAxis ? !Config::useSplitAxes : Config::useSplitAxes;
}

// Queries the platform afresh on each call, so the list reflects the devices known at that moment.
std::vector<plat::XRInputDevice> ShipControlData::GetMotionControllers() {
    std::vector<plat::XRInputDevice> out;
    plat::XRInputDevices::GetDevicesWithCharacteristics(XRDeviceCharacteristics::Controller, out);
    return out;
}

// A diagnostic dump of every controller and the present value of its features. A feature whose
// value cannot be read is left out without a message.
void ShipControlData::LogXRInput() {
    std::vector<plat::XRFeatureUsage> usages;
    for (const plat::XRInputDevice& d : GetMotionControllers()) {
        Log::InfoFormat("Device found with name '{0}' and characteristics '{1}'", d.name(),
                        plat::ToString(d.characteristics()));
        if (!d.TryGetFeatureUsages(usages)) continue;
        for (const plat::XRFeatureUsage& u : usages) {
            bool b = false;
            float f = 0;
            plat::Vector2 v;
            if (u.type == plat::XRFeatureType::Bool && d.TryGetFeatureValue(u.name, b)) {
                Log::InfoFormat("{2} {0}: {1}", u.name, b, d.name());
            } else if (u.type == plat::XRFeatureType::Float && d.TryGetFeatureValue(u.name, f)) {
                Log::InfoFormat("{2} {0}: {1}", u.name, f, d.name());
            } else if (u.type == plat::XRFeatureType::Vector2 && d.TryGetFeatureValue(u.name, v)) {
                Log::InfoFormat("{2} {0}: {1}", u.name, plat::Format("({0}, {1})", v.x, v.y), d.name());
            }
        }
    }
}

// Decides between key and axis by trying the key names first, so an axis that shares its name with
// a key would be taken for the key. Key and axis names can therefore share one stored string,
// which Load passes through here.
void ShipControlData::SetAsEither(const std::string& hardwareName) {
    KeyCode code = KeyCode::None;
    if (plat::TryParseKeyCode(hardwareName, code)) {
        // "None" is what an unbound control stores; it loads as unbound, as it was saved.
        hardwareType = code == KeyCode::None ? Hardware::None : Hardware::Button;
        keyCode = code;
        axis.clear();
        return;
    }
    axis = hardwareName;
    if (!axis.empty()) {
        hardwareType = Hardware::Axis;
    } else {
        hardwareType = Hardware::None;
        inverted = false;
    }
}

// Turns the stored flags and feature name into a live device and feature. Without a matching
// device the binding waits and reads as 0; incomplete data is not worth waiting for, so the
// waiting flag is cleared.
void ShipControlData::FindMotionController() {
    if (hardwareType != Hardware::XR) {
        awaitingController = false;
        return;
    }
    if (xrDeviceFlags == XRDeviceCharacteristics::None || xrFeatureName.empty()) {
        awaitingController = false;
        xrDevice = {};
        xrFeature = {};
        return;
    }
    xrDevice = {};
    for (const plat::XRInputDevice& d : GetMotionControllers()) {
        // The flags must be identical, not merely contained. A binding stored for Controller and
        // Left does not match a device that also reports HandTracking. The first match wins.
        if (d.characteristics() == xrDeviceFlags) {
            xrDevice = d;
            break;
        }
    }
    if (!xrDevice.isValid() || xrDevice.name().empty()) {
        awaitingController = true;
        return;
    }
    awaitingController = false;
    std::vector<plat::XRFeatureUsage> usages;
    if (!xrDevice.TryGetFeatureUsages(usages)) return;
    for (const plat::XRFeatureUsage& u : usages) {
        if (u.name == xrFeatureName) {
            xrFeature = u;
            return;
        }
    }
    // The device is present but lacks the feature, so this is reported and not treated as waiting
    // for a controller.
    Log::WarningFormat("Could not find feature '{0}' on device '{1}'", xrFeatureName,
                       plat::ToString(xrDeviceFlags));
}

// Choosing the None key unbinds the control but still saves it, so IsStored remains true.
// ClearAndSave is the way to remove the stored binding altogether.
void ShipControlData::Set(KeyCode key, bool inv) {
    hardwareType = key == KeyCode::None ? Hardware::None : Hardware::Button;
    keyCode = key;
    axis.clear();
    inverted = inv;
    Save();
}

void ShipControlData::Set(const std::string& hardwareName, bool inv) {
    SetAsEither(hardwareName);
    inverted = inv;
    Save();
}

// Takes an input captured from a live device, so no search is needed. The device itself is not
// stored, only its characteristics, which FindMotionController uses to recognise it later.
void ShipControlData::SetXr(const XrInput& input, bool inv) {
    // Opened before ClearPrefs so that the deletion and the new values written by Save belong to
    // one change. Save opens its own transaction inside this one.
    PrefStore::Transaction tx(ControlDataPrefs());
    ClearPrefs();
    hardwareType = Hardware::XR;
    xrDevice = input.device;
    xrDeviceFlags = input.device.characteristics();
    xrFeature = input.usage;
    xrFeatureName = input.usage.name;
    xrAxisDirection = input.direction;
    awaitingController = false;
    keyCode = KeyCode::None;
    axis.clear();
    inverted = inv;
    Save();
}

// Takes over the binding but keeps this object's own control and key prefix, and writes nothing to
// the preferences. Call Save to persist the result.
void ShipControlData::LoadFrom(const ShipControlData& other) {
    axis = other.axis;
    keyCode = other.keyCode;
    hardwareType = other.hardwareType;
    inverted = other.inverted;
    xrDevice = other.xrDevice;
    xrDeviceFlags = other.xrDeviceFlags;
    xrFeature = other.xrFeature;
    xrFeatureName = other.xrFeatureName;
    xrAxisDirection = other.xrAxisDirection;
    virtualHand = other.virtualHand;
    virtualAxis = other.virtualAxis;
    // The source may have been filled before its controller was connected, so an unusable device
    // is searched for again.
    if (hardwareType == Hardware::XR && !(xrDevice.isValid() && !xrDevice.name().empty()))
        FindMotionController();
}

// Unlike LoadFrom, this also changes which control the object stands for.
void ShipControlData::CopyFrom(const ShipControlData& other) {
    control = other.control;
    axis = other.axis;
    hardwareType = other.hardwareType;
    inverted = other.inverted;
    keyCode = other.keyCode;
}

// Resets the binding in memory only. The control, the key prefix and the stored keys are
// untouched, which lets Load call this before filling the fields.
void ShipControlData::Clear() {
    inverted = false;
    xrDeviceFlags = XRDeviceCharacteristics::None;
    xrFeatureName.clear();
    xrDevice = {};
    xrFeature = {};
    xrAxisDirection = XrAxisDirection::None;
    axis.clear();
    keyCode = KeyCode::None;
    hardwareType = Hardware::None;
    awaitingController = false;
    virtualAxis = VirtualJoystick::Axis::None;
    virtualHand = kNoHand;
}

// The empty suffix stands for the base key itself, which holds the key or axis name. The fields in
// memory are not changed.
void ShipControlData::ClearPrefs() const {
    const std::string k = KeyBase();
    for (const char* suffix : {"", kInv, kXrDevice, kXrFeature, kXrAxisDirection, kVirtHand, kVirtAxis}) {
        ControlDataPrefs().DeleteKey(k + suffix);
    }
}

// Deletes the keys instead of saving an unbound state, so IsStored then returns false, as for a
// control that was never saved.
void ShipControlData::ClearAndSave() {
    Clear();
    ClearPrefs();
}

// One key is tested for each way of storing a binding. The inversion key proves nothing on its
// own, since Save writes it for all of them.
bool ShipControlData::IsStored() const {
    const std::string k = KeyBase();
    return ControlDataPrefs().HasKey(k) || ControlDataPrefs().HasKey(k + kXrDevice) || ControlDataPrefs().HasKey(k + kVirtHand);
}

// Writes the keys for the current hardware type and deletes those of the others. The deletion
// matters because Load stops at the first kind it finds: a leftover base key would hide a newer XR
// binding.
void ShipControlData::Save() const {
    // A binding is several keys; they change together.
    PrefStore::Transaction tx(ControlDataPrefs());
    const std::string k = KeyBase();
    auto drop = [&](std::initializer_list<const char*> suffixes) {
        for (const char* s : suffixes) ControlDataPrefs().DeleteKey(k + s);
    };
    ControlDataPrefs().SetInt(k + kInv, inverted ? 1 : 0);
    if (hardwareType == Hardware::VirtualJoystick) {
        ControlDataPrefs().SetInt(k + kVirtHand, virtualHand);
        ControlDataPrefs().SetInt(k + kVirtAxis, int(virtualAxis));
        drop({"", kXrDevice, kXrFeature, kXrAxisDirection});
    } else if (hardwareType == Hardware::XR) {
        ControlDataPrefs().SetInt(k + kXrDevice, int(xrDeviceFlags));
        ControlDataPrefs().SetString(k + kXrFeature, xrFeatureName);
        ControlDataPrefs().SetInt(k + kXrAxisDirection, int(xrAxisDirection));
        drop({"", kVirtHand, kVirtAxis});
    } else {
        // An unbound control also lands here, with an empty axis, and is stored under the name of
        // its key code.
        ControlDataPrefs().SetString(k, axis.empty() ? std::string(plat::KeyCodeName(keyCode)) : axis);
        drop({kXrDevice, kXrFeature, kXrAxisDirection, kVirtHand, kVirtAxis});
    }
}

// Looks for the base key, then the XR device key, then the virtual hand key, and uses the first
// that exists. If none does, it returns false and leaves the current fields as they were.
bool ShipControlData::Load() {
    const std::string k = KeyBase();
    if (ControlDataPrefs().HasKey(k)) {
        Clear();
        // Has to come after Clear, which resets it, and before SetAsEither, which may turn it off
        // again for an empty name.
        inverted = ControlDataPrefs().GetInt(k + kInv, 0) == 1;
        SetAsEither(ControlDataPrefs().GetString(k, ""));
        // Keys and unbound controls need no further check. Axis names do, because the known and
        // ignored axes come from the configuration and may not include a name saved earlier.
        if (hardwareType != Hardware::Axis) return true;
        const char* why = nullptr;
        // The mouse's axes are no joystick's, but a desktop player binds them on the controls screen.
        const bool mouse = axis == "Mouse X" || axis == "Mouse Y";
        // The mouse axes skip only the known-axis test; the ignore list still applies to them.
        if (!mouse && !Config::knownAxes->contains(axis)) {
            why = " is not a known axis";
        } else if (Config::IgnoreControl(axis)) {
            why = " is an ignored axis";
        }
        if (!why) return true;
        // The message has to be built before Clear, which empties the axis name.
        Log::Info("Clearing " + k + " as " + axis + why);
        // Stored as unbound, so the list stays whole and is not replaced by its defaults.
        Clear();
        Save();
        return false;
    }
    if (ControlDataPrefs().HasKey(k + kXrDevice)) {
        Clear();
        hardwareType = Hardware::XR;
        inverted = ControlDataPrefs().GetInt(k + kInv, 0) == 1;
        // The flags were saved as a signed integer. Going through uint32_t restores the same bits
        // even if the top one was set and the stored number is negative.
        xrDeviceFlags = XRDeviceCharacteristics(uint32_t(ControlDataPrefs().GetInt(k + kXrDevice, 0)));
        xrFeatureName = ControlDataPrefs().GetString(k + kXrFeature, "");
        xrAxisDirection = XrAxisDirection(ControlDataPrefs().GetInt(k + kXrAxisDirection, 0));
        if (xrDeviceFlags != XRDeviceCharacteristics::None && !xrFeatureName.empty()) {
            FindMotionController();
            // Counts as loaded even when the controller is absent, since the binding itself is
            // complete and only the device is awaited.
            return true;
        }
        if (xrDeviceFlags == XRDeviceCharacteristics::None) {
            Log::ErrorFormat("Cannot load {0} because it did not have any device flags", k);
        } else {
            Log::ErrorFormat("Cannot load {0} because it did not have a feature name", k);
        }
        // Drops the half-filled binding from memory; the stored keys are left as they are.
        Clear();
        return false;
    }
    if (ControlDataPrefs().HasKey(k + kVirtHand)) {
        Clear();
        hardwareType = Hardware::VirtualJoystick;
        inverted = ControlDataPrefs().GetInt(k + kInv, 0) == 1;
        virtualHand = ControlDataPrefs().GetInt(k + kVirtHand, 0);
        virtualAxis = VirtualJoystick::Axis(ControlDataPrefs().GetInt(k + kVirtAxis, 0));
        return false;
    }
    return false;
}

// Returns the raw reading without applying inversion. A key gives 1 or 0, and an unbound control
// gives 0.
float ShipControlData::GetFloatValue() const {
    switch (hardwareType) {
        case Hardware::Axis:
            return plat::Input::GetAxis(axis);
        case Hardware::Button:
            return plat::Input::GetKey(keyCode) ? 1.0f : 0.0f;
        case Hardware::XR:
            return GetXrValue();
        case Hardware::VirtualJoystick:
            return virtualAxisValue;
        case Hardware::None:
        case Hardware::Desktop:
            return 0;
    }
    return 0;
}

// Gives 0 whenever the device or feature is not resolved or the read fails, so a disconnected
// controller looks like one at rest.
float ShipControlData::GetXrValue() const {
    if (!xrDevice.isValid() || xrDevice.name().empty() || xrFeature.name.empty()) return 0;
    switch (xrFeature.type) {
        case plat::XRFeatureType::Bool: {
            bool b = false;
            return xrDevice.TryGetFeatureValue(xrFeature.name, b) && b ? 1.0f : 0.0f;
        }
        case plat::XRFeatureType::Float: {
            float f = 0;
            return xrDevice.TryGetFeatureValue(xrFeature.name, f) ? f : 0.0f;
        }
        case plat::XRFeatureType::Vector2: {
            plat::Vector2 v;
            if (!xrDevice.TryGetFeatureValue(xrFeature.name, v)) return 0;
            // A stick reports both axes in one feature and the direction picks one. For (0.2,
            // -0.7), Y gives -0.7; X and None both give 0.2.
            return xrAxisDirection == XrAxisDirection::Y ? v.y : v.x;
        }
    }
    return 0;
}

// Keys ignore inversion, because they have no negative side.
bool ShipControlData::GetBoolValue() const {
    switch (hardwareType) {
        case Hardware::Button:
            return plat::Input::GetKey(keyCode);
        case Hardware::Axis:
        case Hardware::XR:
        case Hardware::VirtualJoystick: {
            float v = GetFloatValue();
            // Only one side of the axis counts as on, and inversion selects which. With a
            // threshold of 0.5, a reading of -0.8 is on when inverted and off otherwise. A reading
            // exactly at the threshold is off.
            return inverted ? v < -Config::axisThreshold : v > Config::axisThreshold;
        }
        case Hardware::None:
        case Hardware::Desktop:
            return false;
    }
    return false;
}

// Detects a change by comparing with the state left by the previous call. Readings of off, on, on,
// off with wantOn set give false, true, false, false. Press and release queries share that one
// remembered state and every call updates it, so a given change is reported to a single call.
bool ShipControlData::EdgeRead(bool wantOn) {
    bool on = GetBoolValue();
    bool edge = wantOn ? (on && !previouslyOn) : (!on && previouslyOn);
    previouslyOn = on;
    return edge;
}

bool ShipControlData::GetKeyDown() {
    // The platform tracks key edges itself, so keys bypass EdgeRead and leave its remembered state
    // alone. Axes, XR features and virtual joysticks have no such tracking and go through it.
    if (hardwareType == Hardware::None || hardwareType == Hardware::Button)
        return plat::Input::GetKeyDown(keyCode);
    return EdgeRead(true);
}

bool ShipControlData::GetKeyUp() {
    if (hardwareType == Hardware::None || hardwareType == Hardware::Button)
        return plat::Input::GetKeyUp(keyCode);
    return EdgeRead(false);
}

// Keeps the reading and its sign apart: an inverted axis at 0.6 yields raw 0.6 and multiplier -1.
// False means no input is bound, with both outputs set to 0.
bool ShipControlData::GetAxis(float& raw, float& direction_multiplier) const {
    // With split axes on, a full axis does not use its own binding, and the configuration supplies
    // the value for it. Half axes and buttons carry on below.
    if (Config::useSplitAxes && ControlType() == ShipControlType::FullAxis) {
        return Config::GetSplitAxis(control, raw, direction_multiplier);
    }
    if (hardwareType == Hardware::None) {
        raw = 0;
        direction_multiplier = 0;
        return false;
    }
    raw = GetFloatValue();
    direction_multiplier = inverted ? -1.0f : 1.0f;
    return true;
}

// For keys the inversion flag is ignored even when it is asked for. Unbound controls and virtual
// joysticks fall to the default, so two unbound controls are not reported as sharing hardware.
bool ShipControlData::IsSameHardware(const ShipControlData& other, bool includeInverted) const {
    if (hardwareType != other.hardwareType) return false;
    switch (hardwareType) {
        case Hardware::Axis:
            return axis == other.axis && (!includeInverted || inverted == other.inverted);
        case Hardware::Button:
            return keyCode == other.keyCode;
        case Hardware::XR:
            return IsSameXrHardware(other, includeInverted);
        default:
            return false;
    }
}

// Compares the stored description and not the live device, so it also works while the controller
// is disconnected.
bool ShipControlData::IsSameXrHardware(const ShipControlData& other, bool includeInverted) const {
    return xrDeviceFlags == other.xrDeviceFlags && xrFeatureName == other.xrFeatureName &&
           xrAxisDirection == other.xrAxisDirection && (!includeInverted || inverted == other.inverted);
}

// Compares against a live input, so it needs a resolved device and feature. Inversion plays no
// part.
bool ShipControlData::IsEqual(const XrInput& input) const {
    return xrDevice == input.device && xrFeature.name == input.usage.name &&
           xrFeature.type == input.usage.type && xrAxisDirection == input.direction;
}

std::string ShipControlData::ToDisplayString() const {
    // Returns before the control type lookup, so an unbound entry needs no such lookup to be
    // displayed.
    if (hardwareType == Hardware::None) return none;
    ShipControlType kind = ControlType();
    switch (kind) {
        case ShipControlType::Button:
            return HardwareName();
        case ShipControlType::FullAxis:
            return HardwareName() + (inverted ? " Inverted" : "");
        case ShipControlType::HalfAxis:
            // For a half axis, inversion means that the negative side of the hardware axis is
            // used, hence the different wording from a full axis.
            return HardwareName() + (inverted ? " Negative" : " Positive");
    }
    throw std::logic_error("Missing control type mapping for ToString of " + std::to_string(int(kind)));
}

// Prefers the configured friendly name and falls back to the raw axis or key name when there is
// none.
std::string ShipControlData::HardwareName() const {
    switch (hardwareType) {
        case Hardware::Axis: {
            std::string pretty = Config::GetPrettyName(axis);
            return pretty.empty() ? axis : pretty;
        }
        case Hardware::Button: {
            std::string pretty = Config::GetPrettyName(keyCode);
            return pretty.empty() ? std::string(plat::KeyCodeName(keyCode)) : pretty;
        }
        case Hardware::XR:
            return XrDeviceToDisplayName();
        case Hardware::VirtualJoystick:
            return VirtJoyToDisplayName();
        case Hardware::Desktop:
            return "Desktop";
        case Hardware::None:
            return none;
    }
    return none;
}

// Builds side, device kind, feature and direction in that order. A left controller's PrimaryButton
// becomes "Left Controller X" on the maker's own hardware and "Left Controller PrimaryButton"
// elsewhere.
std::string ShipControlData::XrDeviceToDisplayName() const {
    std::string s;
    bool left = Has(xrDeviceFlags, XRDeviceCharacteristics::Left);
    if (left) s += "Left ";
    if (Has(xrDeviceFlags, XRDeviceCharacteristics::Right)) s += "Right ";
    bool controller = Has(xrDeviceFlags, XRDeviceCharacteristics::Controller);
    if (Has(xrDeviceFlags, XRDeviceCharacteristics::HandTracking)) {
        s += "Hand ";
        if (controller) s += "Controller ";
    } else if (controller) {
        s += "Controller ";
    }
    const std::string& maker = BuildSettings::Get().makerControllerName;
    // The empty check is needed because searching for an empty string succeeds at position 0,
    // which would apply the maker's labels to every device.
    bool makers = !maker.empty() && xrDevice.name().find(maker) != std::string::npos;
    s += makers ? MakerFeatureLabel(xrFeatureName, left) : xrFeatureName;
    // Each part adds a trailing space, which is left over when the feature name is empty. It is
    // trimmed before the direction is added, as that suffix brings its own leading space.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s + ToDisplaySuffix(xrAxisDirection);
}

std::string ShipControlData::VirtJoyToDisplayName() const {
    return HandName(virtualHand) + " " + VirtualAxisName(virtualAxis);
}

std::string ShipControlData::ToDisplaySuffix(XrAxisDirection direction) {
    switch (direction) {
        case XrAxisDirection::None:
            return "";
        case XrAxisDirection::X:
            return " Horizontal";
        case XrAxisDirection::Y:
            return " Vertical";
    }
    return "Unknown";
}

// A control without help is logged and yields an empty string, where Mnemonic and ControlType
// throw.
std::string ShipControlData::GetHelpText() const {
    if (const ShipControlInfo* info = ShipControlInfoOf(control)) return info->help;
    Log::ErrorFormat("No help string for {0}", ShipControlName(control));
    return "";
}
