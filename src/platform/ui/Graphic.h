#pragma once
// Something drawn on a canvas: a colour, whether it takes pointer rays (and so blocks whatever
// lies behind it), and the material it is drawn with.
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace plat {

template <class T>
class TypeBuilder;

class RectTransform;

// How a graphic's depth is compared with what is drawn already (the values of the usual graphics
// APIs' depth functions; Disabled tests nothing).
enum class DepthCompare {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};
KORVANE_ENUM_NAMES(DepthCompare, "Disabled", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual",
                   "GreaterEqual", "Always")

class Graphic : public Behaviour {
public:
    // The material float the UI renderer takes its depth test from (a DepthCompare; LessEqual when
    // unset). Always draws a world-space element over the 3D scene.
    static constexpr const char* kDepthTestProperty = "_UiDepthTest";

    Color color = Color::white();
    // Multiplied in when drawn, by the widget this graphic shows (a button that is not
    // interactable greys out); not content.
    Color tint = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // none: the plain UI look, depth-tested

    RectTransform* rectTransform() const;
    Color drawnColor() const { return color * tint; }
    void Awake() override;

    template <class T>
    static void DescribeGraphicFields(TypeBuilder<T>& t) {
        t.Field("color", static_cast<Color T::*>(&Graphic::color));
        t.Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
        t.Field("material", static_cast<std::shared_ptr<Material> T::*>(&Graphic::material));
    }
};

}  // namespace plat
