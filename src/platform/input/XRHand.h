#pragma once
// A tracked hand as the headset sees it this frame: tracking and confidence, the pointer pose
// its UI ray starts from, pinch per finger, the menu gesture and its skeleton's bones by name
// ("Hand_IndexTip", "Hand_Middle1", ...), each posed relative to its parent bone.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/EnumNames.h"
#include "platform/input/Pose.h"

namespace plat {

enum class XRHandedness { Left, Right };
KORVANE_ENUM_NAMES(XRHandedness, "Left", "Right")
enum class XRTrackingConfidence { Low, High };
enum class XRFinger { Thumb, Index, Middle, Ring, Pinky };
inline constexpr int kXRFingerCount = 5;

struct XRBone {
    std::string name;
    Pose localPose;
};

struct XRHand {
    bool isTracked = false;
    XRTrackingConfidence confidence = XRTrackingConfidence::Low;
    bool isPointerPoseValid = false;
    Pose pointerPose;  // in tracking space
    std::array<float, kXRFingerCount> pinchStrength{};  // 0..1
    std::array<bool, kXRFingerCount> pinching{};
    bool menuGesture = false;  // the system's "start" gesture is being made
    std::vector<XRBone> bones;

    bool isHighConfidence() const { return isTracked && confidence == XRTrackingConfidence::High; }
    float GetFingerPinchStrength(XRFinger f) const { return pinchStrength[size_t(f)]; }
    bool GetFingerIsPinching(XRFinger f) const { return pinching[size_t(f)]; }
    // Null when the skeleton has no bone of that name.
    const XRBone* FindBone(std::string_view name) const;
    void SetBone(std::string_view name, Pose localPose);
};

}  // namespace plat
