/*
 * Turns the pose of one hand into ship control values and weapon fire through a lever that can be
 * grabbed. Start collects this hand's bindings from Config; each Update then reads the grab and
 * trigger state, finds the matching grabber, handles the moment of grab or release and, while the
 * lever is held, maps the hand's turn and offset to the bindings and to the visible part. The
 * bindings are held by pointer, so the values are written straight into
 * Config::virtualControlData. Letting go puts the visible part back to rest, except along the
 * throttle's slide.
 */
#include "cockpit/controls/VirtualJoystickLever.h"

#include <algorithm>
#include <cmath>

#include "cockpit/controls/VirtualJoystickGrabber.h"
#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/XRHands.h"
#include "platform/input/XRInputDevices.h"

using namespace plat;
using Axis = VirtualJoystick::Axis;

namespace {
// Indexed by the numeric value of XRFinger, so the order must match that enum. The names also form
// the bone names, such as Hand_Middle1.
constexpr const char* kFingerNames[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};

// Brings an angle in degrees into -180..180, so that small turns either way lie around zero: 350
// becomes -10 and -190 becomes 170.
float Wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

bool IsRotation(Axis a) {
    return a == Axis::RotateX || a == Axis::RotateY || a == Axis::RotateZ;
}
}  // namespace

void VirtualJoystickLever::Register(TypeRegistry& types) {
    plat::Register<VirtualJoystickLever>(types, [](TypeBuilder<VirtualJoystickLever>& t) {
        t.Field("hand", &VirtualJoystickLever::hand);
        t.Field("grabPoint", &VirtualJoystickLever::grabPoint);
        t.Field("grabDistance", &VirtualJoystickLever::grabDistance);
        t.Field("maxSlideDistance", &VirtualJoystickLever::maxSlideDistance);
        t.Field("joystickRotationPoint", &VirtualJoystickLever::joystickRotationPoint);
        t.Field("hapticEffect", &VirtualJoystickLever::hapticEffect);
    });
}

// Each joint is wrapped before summing, since a bend may be read as an angle just below 360:
// joints at 330, 320 and 310 count as -30, -40 and -50, which gives a curl of 120.
float VirtualJoystickLever::GetFingerCurl(const XRHand& h, XRFinger finger) {
    const std::string base = std::string("Hand_") + kFingerNames[size_t(finger)];
    float sum = 0;
    for (int joint = 1; joint <= 3; ++joint) {
        const XRBone* b = h.FindBone(base + char('0' + joint));
        if (!b) return 0;  // a hand without the bones cannot grab
        sum += Wrap180(b->localPose.rotation.eulerAngles().z);
    }
    return -sum;
}

XRHandedness VirtualJoystickLever::Handedness() const {
    return hand == 0 ? XRHandedness::Left : XRHandedness::Right;
}

void VirtualJoystickLever::Start() {
    Config::Init();
    weaponSystem = Ref<WeaponSystem>(GetComponentInParent<WeaponSystem>());
    haptics = Ref<Haptics>(GetComponentInParent<Haptics>());
    controls.clear();
    haveOrientationControl = false;
    for (ShipControlData& d : *Config::virtualControlData) {
        // The test for a negative hand keeps a switched-off lever from claiming bindings whose
        // virtualHand is also -1.
        if (d.virtualHand != hand || hand < 0) continue;
        d.virtualAxisValue = 0;
        // Points into Config's own data, so the elements must stay where they are for as long as
        // the lever uses them.
        controls.push_back(&d);
        haveOrientationControl |= IsRotation(d.virtualAxis);
    }
}

// Keeps the device once found and searches again only after it has become invalid, for example
// when a controller was switched off.
XRInputDevice VirtualJoystickLever::GetInputDevice() {
    if (inputDevice.isValid()) return inputDevice;
    // A controller held in that hand, not a tracked hand that also carries the hand's bit.
    const XRDeviceCharacteristics wanted =
        (hand == 0 ? XRDeviceCharacteristics::Left : XRDeviceCharacteristics::Right) | XRDeviceCharacteristics::Controller;
    devices.clear();
    XRInputDevices::GetDevicesWithCharacteristics(wanted, devices);
    inputDevice = devices.empty() ? XRInputDevice() : devices.front();
    return inputDevice;
}

// Sets handIsGrabbing and triggerIsPulled from one of three sources: a well-tracked hand, a
// recently lost one, or a controller. The controller is read only when no tracked grab is waiting
// to run out.
void VirtualJoystickLever::RetrievePhysicalState() {
    handIsGrabbing = false;
    bool fire = false;
    const XRHand& tracked = XRHands::Get(Handedness());
    const double now = Time::time;
    if (tracked.isHighConfidence()) {
        const float grip = *Config::virtualGripSensitivity;
        handIsGrabbing = GetFingerCurl(tracked, XRFinger::Middle) > grip || GetFingerCurl(tracked, XRFinger::Ring) > grip ||
                         GetFingerCurl(tracked, XRFinger::Pinky) > grip;
        // Renewed on each well-tracked frame of a grab, so the grace period counts from the last
        // good frame; -1 means there is no grab to hold on to. With the last good frame at 10.0 s,
        // the grab still holds at 10.24 s and ends at 10.25 s.
        trackedHandGrabTime = handIsGrabbing ? now : -1;
        fire = tracked.GetFingerIsPinching(XRFinger::Index);
    } else if (trackedHandGrabTime != -1) {
        // Tracking lost while grabbing: the grab holds for a moment.
        handIsGrabbing = now - trackedHandGrabTime < keepGrabbedTime;
        if (!handIsGrabbing) trackedHandGrabTime = -1;
        triggerIsPulled = TriggerState::Off;
        return;
    } else {
        const XRInputDevice device = GetInputDevice();
        if (!device.isValid() || !device.TryGetFeatureUsages(inputFeatures)) {
            triggerIsPulled = TriggerState::Off;
            return;
        }
        // A device may report grip and trigger as a button, an analogue value or both; the results
        // are or-ed, so one active feature is enough.
        for (const XRFeatureUsage& u : inputFeatures) {
            const bool isGrip = u.name == XRCommonUsages::grip || u.name == XRCommonUsages::gripButton;
            const bool isFire = u.name == XRCommonUsages::trigger || u.name == XRCommonUsages::triggerButton;
            if (!isGrip && !isFire) continue;
            bool on = false;
            bool b = false;
            float f = 0;
            if (u.type == XRFeatureType::Bool && device.TryGetFeatureValue(u.name, b))
                on = b;
            else if (u.type == XRFeatureType::Float && device.TryGetFeatureValue(u.name, f))
                on = std::fabs(f) > Config::axisThreshold;
            if (isGrip) handIsGrabbing |= on;
            if (isFire) fire |= on;
        }
    }
    if (!fire) {
        triggerIsPulled = TriggerState::Off;
        return;
    }
    // PulledThisFrame lasts a single frame: a trigger held for three frames gives PulledThisFrame,
    // Down, Down. Each path without fire sets Off, which arms the next pull.
    triggerIsPulled = triggerIsPulled == TriggerState::Off ? TriggerState::PulledThisFrame : TriggerState::Down;
}

// Searches the scene only while no grabber is cached; the first one with this lever's hand number
// is taken.
VirtualJoystickGrabber* VirtualJoystickLever::GetGrabber() {
    if (VirtualJoystickGrabber* g = grabber.get()) return g;
    for (VirtualJoystickGrabber* g : FindObjectsOfType<VirtualJoystickGrabber>()) {
        if (g->hand == hand) {
            grabber = Ref<VirtualJoystickGrabber>(g);
            return g;
        }
    }
    return nullptr;
}

// Runs on release and on each frame without a grabber. Pitch, yaw and roll must be zeroed here
// because Update writes the bindings only while the lever is held; otherwise the ship would go on
// turning.
void VirtualJoystickLever::ResetDeflectedAxes() {
    Vector3 keep;
    for (ShipControlData* d : controls) {
        if (d->control == ShipControl::Speed) {
            // The throttle stays where it was left.
            if (Transform* r = joystickRotationPoint.get()) {
                const Vector3 p = r->localPosition();
                if (d->virtualAxis == Axis::SlideX) keep.x = p.x;
                if (d->virtualAxis == Axis::SlideY) keep.y = p.y;
                if (d->virtualAxis == Axis::SlideZ) keep.z = p.z;
            }
        } else if (d->control == ShipControl::Pitch || d->control == ShipControl::Yaw || d->control == ShipControl::Roll) {
            d->virtualAxisValue = 0;
        }
    }
    if (Transform* r = joystickRotationPoint.get()) {
        r->set_localRotation(Quaternion::identity());
        r->set_localPosition(keep);
    }
}

void VirtualJoystickLever::Update() {
    if (hand < 0) return;
    // Must come before RetrievePhysicalState, which overwrites handIsGrabbing; the two flags
    // together show the frame of a grab or a release.
    handWasGrabbing = handIsGrabbing;
    RetrievePhysicalState();
    VirtualJoystickGrabber* g = GetGrabber();
    if (!g) {
        joystickGrabbed = false;
        ResetDeflectedAxes();
        return;
    }
    Transform* lever = transform();
    Transform* grip = g->transform();
    const bool primary = hand == (*Config::virtualPrimaryTriggerOnRight ? 1 : 0);
    // Reach is tested only on the frame the hand closes, so a fist that moves into range later
    // does not take the lever until it opens and closes again.
    if (handIsGrabbing && !handWasGrabbing) {
        Transform* point = grabPoint.get();
        if (point && Vector3::Distance(grip->position(), point->position()) <= grabDistance) {
            joystickGrabbed = true;
            // The hand's rotation in the lever's frame, so that turning the ship does not count as
            // turning the stick.
            startingOrientation = Quaternion::Inverse(lever->rotation()) * grip->rotation();
            if (Haptics* h = haptics.get())
                h->AddHapticPulse(primary ? Haptics::Source::PrimaryWeapon : Haptics::Source::SecondaryWeapon, hapticEffect);
        }
    } else if (!handIsGrabbing && handWasGrabbing) {
        joystickGrabbed = false;
        ResetDeflectedAxes();
    }
    if (!joystickGrabbed) return;

    // The turn since the grab, still in the lever's frame: identity at the moment of grabbing,
    // however the hand was held.
    const Quaternion r = Quaternion::Inverse(lever->rotation()) * grip->rotation() * Quaternion::Inverse(startingOrientation);
    const Vector3 e = r.eulerAngles();
    Vector3 angles{Wrap180(e.x), Wrap180(e.y), Wrap180(e.z)};
    // Unlike the turn, the slide is the hand's place relative to the lever's origin, not its
    // movement since the grab.
    const Vector3 p = lever->InverseTransformPoint(grip->position());
    const float d = *Config::virtualMaxDeflection;
    // Starts from the hand's full turn, so an axis without a binding follows the hand unclamped,
    // while a bound one is limited by rotate.
    Vector3 look = angles;
    Vector3 slide;
    for (ShipControlData* c : controls) {
        auto rotate = [&](float angle, float sign, float& shown) {
            c->virtualAxisValue = MyUtils::MapInterval(sign * angle, -d, d, -1, 1);
            // The visible part stops at the maximum deflection: with d at 30, a turn of 45 is
            // shown as 30. It keeps the hand's direction even where sign flips the value.
            shown = std::clamp(angle, -d, d);
        };
        auto move = [&](float at, float& shown) {
            const float m = maxSlideDistance;
            // The throttle has no reverse half: its travel runs from 0 to m for values 0 to 1, and
            // a hand behind the origin shows it at 0. Other controls use both directions.
            if (c->control == ShipControl::Speed) {
                c->virtualAxisValue = MyUtils::MapInterval(at, 0, m, 0, 1);
                shown = std::clamp(at, 0.0f, m);
            } else {
                c->virtualAxisValue = MyUtils::MapInterval(at, -m, m, -1, 1);
                shown = std::clamp(at, -m, m);
            }
        };
        switch (c->virtualAxis) {
            case Axis::RotateX: rotate(angles.x, 1, look.x); break;
            case Axis::RotateY: rotate(angles.y, 1, look.y); break;
            case Axis::RotateZ: rotate(angles.z, -1, look.z); break;
            case Axis::SlideX: move(p.x, slide.x); break;
            case Axis::SlideY: move(p.y, slide.y); break;
            case Axis::SlideZ: move(p.z, slide.z); break;
            default: break;
        }
    }
    if (Transform* rp = joystickRotationPoint.get()) {
        // A lever with slide bindings only must not tilt with the wrist.
        if (haveOrientationControl) rp->set_localRotation(Quaternion::Euler(look));
        rp->set_localPosition(slide);
    }
    // Reached only while the lever is held. The primary weapon is fired on each frame the trigger
    // is pulled, the secondary once per pull, so a trigger already Down at the grab must be let go
    // and pulled again.
    if (triggerIsPulled != TriggerState::Off) {
        if (WeaponSystem* ws = weaponSystem.get()) {
            if (primary)
                ws->FirePrimary(true);
            else if (triggerIsPulled == TriggerState::PulledThisFrame)
                ws->FireSecondary(true);
        }
    }
}
