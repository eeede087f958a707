#pragma once
// Lines up its active children in sibling order, top to bottom or left to right, each at its own
// size. Children added or removed are placed again by the end of the frame.
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/math/Vector4.h"

namespace plat {

template <class T>
class TypeBuilder;

enum class LayoutDirection { Vertical, Horizontal };
KORVANE_ENUM_NAMES(LayoutDirection, "Vertical", "Horizontal")

class LayoutGroup : public Behaviour {
public:
    KORVANE_COMPONENT(LayoutGroup)
    static void DescribeFields(TypeBuilder<LayoutGroup>& t);

    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0;
    Vector4 padding;  // left, right, top, bottom

    // Places the children now.
    void Layout();

    void Awake() override;
    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }
};

}  // namespace plat
