#pragma once
// One control bound to one piece of hardware: a named input axis, a key or joystick button, a
// feature of a tracked XR controller, or an axis of the virtual stick. Reads give a value, an
// on/off state (strictly beyond 0.5) and pressed/released edges; each control is read for edges
// by one reader, once per frame. Bindings persist under keys made of the scheme prefix and the
// control's mnemonic.
#include <string>
#include <vector>

#include "core/controls/ShipControl.h"
#include "core/controls/VirtualJoystick.h"
#include "core/controls/XrAxisDirection.h"
#include "platform/input/KeyCode.h"
#include "platform/input/XRDeviceCharacteristics.h"
#include "platform/input/XRFeatureUsage.h"
#include "platform/input/XRInputDevice.h"

class ShipControlData {
public:
    enum class Hardware { None = 0, Axis = 1, Button = 2, XR = 3, VirtualJoystick = 4, Desktop = 5 };

    // A live controller feature, as the capture dialog offers it.
    struct XrInput {
        plat::XRInputDevice device;
        plat::XRFeatureUsage usage;
        XrAxisDirection direction = XrAxisDirection::None;
    };

    static constexpr const char* none = "None";
    static constexpr int kNoHand = -1;

    std::string persistPrefix;
    VirtualJoystick::Axis virtualAxis = VirtualJoystick::Axis::None;
    int virtualHand = kNoHand;   // -1 none, 0 left, 1 right
    float virtualAxisValue = 0;  // written each frame by the virtual stick
    ShipControl control = ShipControl::NONE;
    std::string axis;
    plat::KeyCode keyCode = plat::KeyCode::None;
    Hardware hardwareType = Hardware::None;
    bool inverted = false;
    plat::XRDeviceCharacteristics xrDeviceFlags = plat::XRDeviceCharacteristics::None;
    std::string xrFeatureName;
    plat::XRInputDevice xrDevice;
    plat::XRFeatureUsage xrFeature;
    XrAxisDirection xrAxisDirection = XrAxisDirection::None;
    bool awaitingController = false;  // an XR binding whose controller is not connected yet
    bool previouslyOn = false;        // the reading at the last edge read

    ShipControlData() = default;
    ShipControlData(std::string prefix, ShipControl c, const std::string& hardwareName, bool inv);
    ShipControlData(ShipControl c, const std::string& hardwareName, bool inv);
    ShipControlData(ShipControl c, plat::KeyCode key, bool inv);
    ShipControlData(ShipControl c, plat::XRDeviceCharacteristics flags, std::string featureName,
                    XrAxisDirection direction, bool inv);
    ShipControlData(ShipControl c, int hand, VirtualJoystick::Axis vAxis, bool inv);

    // Throw std::logic_error for a value outside 1..34.
    static std::string Mnemonic(ShipControl c);
    static ShipControlType ControlType(ShipControl c);
    static bool ShowInTutorial(ShipControl c);
    static std::vector<plat::XRInputDevice> GetMotionControllers();
    static void LogXRInput();

    void SetAsEither(const std::string& hardwareName);
    void FindMotionController();
    void Set(plat::KeyCode key, bool inv);
    void Set(const std::string& hardwareName, bool inv);
    void SetXr(const XrInput& input, bool inv);
    void LoadFrom(const ShipControlData& other);
    void CopyFrom(const ShipControlData& other);
    ShipControlData Copy() const { return *this; }
    void Validate() {}
    void Clear();
    void ClearPrefs() const;
    void ClearAndSave();
    void Save() const;
    // True when a binding was taken from the store.
    bool Load();
    // Whether the store holds a record of this binding (bound or not).
    bool IsStored() const;

    float GetFloatValue() const;
    bool GetBoolValue() const;
    bool GetKey() const { return GetBoolValue(); }
    bool GetKeyDown();
    bool GetKeyUp();
    // The caller multiplies raw by the multiplier; false (and 0, 0) when unbound.
    bool GetAxis(float& raw, float& direction_multiplier) const;
    float GetXrValue() const;
    float GetVirtualValue() const { return virtualAxisValue; }
    float GetDesktopValue() const { return 0; }

    bool IsSameControl(const ShipControlData& other) const { return control == other.control; }
    bool IsSameHardware(const ShipControlData& other, bool includeInverted) const;
    bool IsSameXrHardware(const ShipControlData& other, bool includeInverted) const;
    bool IsEqual(const XrInput& input) const;

    std::string ToDisplayString() const;
    std::string HardwareName() const;
    std::string XrDeviceToDisplayName() const;
    std::string VirtJoyToDisplayName() const;
    static std::string ToDisplaySuffix(XrAxisDirection direction);
    std::string GetHelpText() const;
    std::string Mnemonic() const { return Mnemonic(control); }
    ShipControlType ControlType() const { return ControlType(control); }
    plat::XRDeviceCharacteristics XrDeviceFlags() const { return xrDeviceFlags; }

    // The key base: prefix and mnemonic ("gamepadPitch Up/Down").
    std::string KeyBase() const { return persistPrefix + Mnemonic(); }

private:
    bool EdgeRead(bool wantOn);
};
