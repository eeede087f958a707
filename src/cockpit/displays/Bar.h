#pragma once
// An ammunition bar with four looks: one segment per round, a continuous fill, the infinity
// mark, or the reloading mark.
#include <string_view>

#include "platform/engine/Essentials.h"

namespace plat {
class Image;
class RawImage;
}  // namespace plat

class Bar : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Bar)

    enum class Showing { None = 0, Segmented = 1, Continuous = 2, Infinite = 3, Reloading = 4 };

    plat::Ref<plat::Image> continuousBar;
    plat::Ref<plat::RawImage> segmentedBar;
    plat::Ref<plat::Image> infinity;
    plat::Ref<plat::Image> reloading;
    plat::Ref<plat::Image> icon;

    Showing showing() const { return showing_; }

    void SetIcon(std::string_view sprite);
    void SetColour(plat::Color colour);
    void SetFill(float value);
    void SetQty(int current, int max);
    void SetInfinite();
    void SetReloading();

private:
    // Switches the looks when it changes; false when it was already showing.
    bool Show(Showing look);

    Showing showing_ = Showing::None;
    float existingFillAmount = -1;
};
