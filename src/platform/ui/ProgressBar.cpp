/*
 * Gives the filled share of the bar and makes sure its object has a rectangle.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/engine/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
float ProgressBar::fraction() const {
    // Converted before dividing, since whole-number division would turn 30 of 100 into 0 rather
    // than 0.3.
    return Max > 0 ? Mathf::Clamp01(float(Value) / float(Max)) : 0;
}

void ProgressBar::Awake() {
    RectTransform::Of(gameObject());
}

void ProgressBar::Register(TypeRegistry& types) {
    plat::Register<ProgressBar>(types, [](TypeBuilder<ProgressBar>& t) {
        t.Field("Max", &ProgressBar::Max);
        t.Field("Value", &ProgressBar::Value);
    });
}

}  // namespace plat
