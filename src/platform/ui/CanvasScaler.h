#pragma once
// How big canvas units are on a screen-overlay canvas.
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/math/Vector2.h"

namespace plat {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
KORVANE_ENUM_NAMES(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

class CanvasScaler : public Behaviour {
public:
    KORVANE_COMPONENT(CanvasScaler)

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    // 0 follows the screen width, 1 its height, between blends the two (in log space).
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFor(Vector2 screen) const;
};

}  // namespace plat
