#pragma once
// One lever of the virtual-stick scheme, the stick or the throttle of one hand, modelled in the
// cockpit. A tracked hand grabs it by curling its fingers, a controller by its grip; while held
// the lever follows the hand, and its turn and slide are written into the scheme's bindings of
// that hand, which the ship reads like any other. The index pinch or the trigger fires: the
// stick's hand the guns, the throttle's the missiles.
#include <array>
#include <memory>
#include <vector>

#include "core/controls/ShipControlData.h"
#include "flight/Haptics.h"
#include "platform/engine/core/Component.h"
#include "platform/input/XRFeatureUsage.h"
#include "platform/input/XRHand.h"
#include "platform/input/XRInputDevice.h"
#include "platform/math/Quaternion.h"

namespace plat {
class Transform;
}
class VirtualJoystickGrabber;
class WeaponSystem;

class VirtualJoystickLever : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VirtualJoystickLever)

    enum class TriggerState { Off = 0, PulledThisFrame = 1, Down = 2 };
    static constexpr float keepGrabbedTime = 0.25f;  // a tracked grab survives this much lost tracking

    int hand = -1;  // 0 left, 1 right; -1 the lever is off
    plat::Ref<plat::Transform> grabPoint;
    float grabDistance = 0.2f;     // metres
    float maxSlideDistance = 0.2f;  // metres of slide for a full deflection
    plat::Ref<plat::Transform> joystickRotationPoint;  // the part that turns and slides
    std::shared_ptr<Haptics::HapticEffectBase> hapticEffect;  // played on a grab

    bool joystickGrabbed = false;
    bool handWasGrabbing = false, handIsGrabbing = false;
    TriggerState triggerIsPulled = TriggerState::Off;
    plat::Quaternion startingOrientation = plat::Quaternion::identity();
    bool haveOrientationControl = false;
    std::vector<ShipControlData*> controls;  // this hand's bindings of the virtual scheme
    double trackedHandGrabTime = -1;

    // The curl of a finger in degrees: minus the sum of its three joints' turns about z.
    static float GetFingerCurl(const plat::XRHand& hand, plat::XRFinger finger);

    void Start() override;
    void Update() override;

private:
    plat::XRHandedness Handedness() const;
    void RetrievePhysicalState();
    VirtualJoystickGrabber* GetGrabber();
    plat::XRInputDevice GetInputDevice();
    void ResetDeflectedAxes();

    plat::Ref<WeaponSystem> weaponSystem;
    plat::Ref<Haptics> haptics;
    plat::Ref<VirtualJoystickGrabber> grabber;
    plat::XRInputDevice inputDevice;
    std::vector<plat::XRFeatureUsage> inputFeatures;  // scratch, kept for its capacity
    std::vector<plat::XRInputDevice> devices;         // scratch
};
