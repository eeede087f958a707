#pragma once
// A texture by name shown over its rectangle; uvRect picks the part of the texture drawn
// (x, y, width, height in texture units of 0..1).
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace plat {

class RawImage : public Graphic {
public:
    KORVANE_COMPONENT(RawImage)
    static void DescribeFields(TypeBuilder<RawImage>& t);

    std::string texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace plat
