/*
 * Loads an image's fields and keeps its fill amount within 0 to 1.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/engine/data/TypeRegistry.h"
#include <nlohmann/json.hpp>

namespace plat {
void Image::DescribeFields(TypeBuilder<Image>& t) {
    DescribeGraphicFields(t);
    t.Field("sprite", &Image::sprite);
    t.Custom("fillAmount", [](Image& i, const Json& j, LoadContext&) {
        if (!j.is_number()) return false;
        // Goes through the setter so that scene data is clamped too: 1.5 loads as 1.
        i.set_fillAmount(j.get<float>());
        return true;
    });
}

void Image::set_fillAmount(float f) {
    // NaN is caught first because clamping by comparison need not remove it.
    fillAmount_ = std::isnan(f) ? 0 : Mathf::Clamp01(f);
}

void Image::Register(TypeRegistry& types) {
    plat::Register<Image>(types, &Image::DescribeFields);
}

}  // namespace plat
