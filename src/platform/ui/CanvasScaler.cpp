#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending in log space keeps a match of 0.5 fair to both axes: a screen twice as wide and
    // half as high as the reference keeps the scale at 1.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

void CanvasScaler::Register(TypeRegistry& types) {
    plat::Register<CanvasScaler>(types, [](TypeBuilder<CanvasScaler>& t) {
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        t.Field("scaleFactor", &CanvasScaler::scaleFactor);
        t.Field("referenceResolution", &CanvasScaler::referenceResolution);
        t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    });
}

}  // namespace plat
