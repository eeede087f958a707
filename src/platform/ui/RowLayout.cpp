/*
 * Converts between row indices and rectangles with y growing upwards, so higher indices lie at
 * lower y.
 */
#include "platform/ui/RowLayout.h"

#include <cmath>

namespace plat {

Rect RowLayout::RowRect(const Rect& r, float top, float rowHeight, int index) {
    return Rect{r.x, r.yMax() - top - rowHeight * float(index + 1), r.width, rowHeight};
}

int RowLayout::RowAt(const Rect& r, float top, float rowHeight, int count, Vector2 local) {
    if (rowHeight <= 0 || !r.Contains(local)) return -1;
    float below = r.yMax() - top - local.y;
    if (below < 0) return -1;
    // With rows 30 high, a point 65 below the first row's top gives floor(2.17), row 2.
    int row = int(std::floor(below / rowHeight));
    return row < count ? row : -1;
}

}  // namespace plat
