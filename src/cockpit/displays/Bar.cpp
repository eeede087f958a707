/*
 * Shows ammunition in one of several exclusive looks. Each setter first passes its look to Show,
 * which enables the matching graphic and disables the others only when the look changes, so the
 * setters can be called every frame.
 */
#include "cockpit/displays/Bar.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

using namespace plat;

namespace {
template <class G>
void Enable(const Ref<G>& g, bool on) {
    if (g) g->set_enabled(on);
}
}  // namespace

void Bar::SetIcon(std::string_view sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    icon->set_enabled(!sprite.empty());
}

// The reloading mark and the icon keep their own colours.
void Bar::SetColour(Color colour) {
    if (continuousBar) continuousBar->color = colour;
    if (segmentedBar) segmentedBar->color = colour;
    if (infinity) infinity->color = colour;
}

bool Bar::Show(Showing look) {
    if (showing_ == look) return false;
    showing_ = look;
    Enable(segmentedBar, look == Showing::Segmented);
    Enable(continuousBar, look == Showing::Continuous);
    Enable(infinity, look == Showing::Infinite);
    Enable(reloading, look == Showing::Reloading);
    return true;
}

void Bar::SetFill(float value) {
    Show(Showing::Continuous);
    // Compares with the last value written, so an unchanged fill does not touch the image.
    if (continuousBar && value != existingFillAmount) {
        existingFillAmount = value;
        continuousBar->set_fillAmount(value);
    }
}

void Bar::SetQty(int current, int max) {
    // -1 lies outside the normal fill range, so the next SetFill writes its value again.
    if (Show(Showing::Segmented)) existingFillAmount = -1;
    if (!segmentedBar) return;
    Transform* t = segmentedBar->transform();
    // Scale and texture repeat work together: 3 of 12 rounds give a quarter of the width and three
    // repeats, so each segment stays one twelfth wide. A max of 0 collapses the bar instead of
    // dividing by zero.
    t->set_localScale(Vector3{max > 0 ? float(current) / float(max) : 0, 1, 1});
    // The texture is one segment: as wide as the rounds left, it repeats once per round.
    Rect uv = segmentedBar->uvRect;
    uv.width = float(current);
    segmentedBar->uvRect = uv;
}

void Bar::SetInfinite() {
    Show(Showing::Infinite);
}

void Bar::SetReloading() {
    Show(Showing::Reloading);
}

void Bar::Register(plat::TypeRegistry& types) {
    plat::Register<Bar>(types, [](TypeBuilder<Bar>& t) {
        t.Field("continuousBar", &Bar::continuousBar);
        t.Field("segmentedBar", &Bar::segmentedBar);
        t.Field("infinity", &Bar::infinity);
        t.Field("reloading", &Bar::reloading);
        t.Field("icon", &Bar::icon);
    });
}
