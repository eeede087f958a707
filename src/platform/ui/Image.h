#pragma once
// A sprite by name, tinted; fillAmount shows a part of it (gauges, hold-to-exit timers).
#include <string>

#include "platform/ui/Graphic.h"

namespace plat {

class Image : public Graphic {
public:
    KORVANE_COMPONENT(Image)
    static void DescribeFields(TypeBuilder<Image>& t);

    std::string sprite;

    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float f);  // kept within 0..1

private:
    float fillAmount_ = 1;
};

}  // namespace plat
