#pragma once
// Rows of equal height hung from the top of a widget's rectangle (lists, tables, trees).
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace plat {

class RowLayout {
public:
    // Row `index` of the rows that start `top` units below the rectangle's upper edge.
    static Rect RowRect(const Rect& r, float top, float rowHeight, int index);
    // The row under a local point, -1 when none of the `count` rows is there.
    static int RowAt(const Rect& r, float top, float rowHeight, int count, Vector2 local);
};

}  // namespace plat
