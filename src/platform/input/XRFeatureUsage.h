#pragma once
// A named input of an XR device ("Trigger", "Primary2DAxis") and the kind of value it gives.
#include <string>
#include <string_view>

namespace plat {

enum class XRFeatureType { Bool, Float, Vector2 };

struct XRFeatureUsage {
    std::string name;
    XRFeatureType type = XRFeatureType::Bool;
};

// The usual feature names of tracked controllers.
struct XRCommonUsages {
    static constexpr std::string_view triggerButton = "TriggerButton";
    static constexpr std::string_view trigger = "Trigger";
    static constexpr std::string_view gripButton = "GripButton";
    static constexpr std::string_view grip = "Grip";
    static constexpr std::string_view primaryButton = "PrimaryButton";
    static constexpr std::string_view primaryTouch = "PrimaryTouch";
    static constexpr std::string_view secondaryButton = "SecondaryButton";
    static constexpr std::string_view secondaryTouch = "SecondaryTouch";
    static constexpr std::string_view primary2DAxis = "Primary2DAxis";
    static constexpr std::string_view primary2DAxisClick = "Primary2DAxisClick";
    static constexpr std::string_view primary2DAxisTouch = "Primary2DAxisTouch";
    static constexpr std::string_view menuButton = "MenuButton";
    static constexpr std::string_view isTracked = "IsTracked";
};

}  // namespace plat
