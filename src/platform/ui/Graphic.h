#pragma once
// Something drawn on a canvas: a colour, and whether it takes pointer rays (and so blocks
// whatever lies behind it).
#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"

namespace plat {

template <class T>
class TypeBuilder;

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    void Awake() override;

    template <class T>
    static void DescribeGraphicFields(TypeBuilder<T>& t) {
        t.Field("color", static_cast<Color T::*>(&Graphic::color));
        t.Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
    }
};

}  // namespace plat
