/*
 * Turns a normalized position into a vertical offset of the content. Awake and the setter both
 * clamp the position and then call Apply, which scales it by scrollableHeight.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void ScrollView::DescribeFields(TypeBuilder<ScrollView>& t) {
    t.Field("content", &ScrollView::content);
    t.Field("verticalNormalizedPosition", &ScrollView::position_);
}

void ScrollView::Awake() {
    RectTransform::Of(gameObject());
    // Loaded fields bypass the setter, so the same clamping is done here; NaN becomes 1, the top.
    position_ = std::isnan(position_) ? 1 : Mathf::Clamp01(position_);
    Apply();
}

float ScrollView::scrollableHeight() const {
    auto* view = GetComponent<RectTransform>();
    RectTransform* c = content.get();
    if (!view || !c) return 0;
    // Content shorter than the view gives 0, so it stays at the top.
    return std::max(0.0f, c->rect().height - view->rect().height);
}

void ScrollView::set_verticalNormalizedPosition(float p) {
    position_ = std::isnan(p) ? 1 : Mathf::Clamp01(p);
    Apply();
}

void ScrollView::Apply() {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 pos = c->anchoredPosition();
    // For content 500 high in a view of 200, position 1 gives offset 0, 0.25 gives 225 and 0 gives
    // 300. The heights are those at the time of the call, and x is kept.
    c->set_anchoredPosition({pos.x, (1 - position_) * scrollableHeight()});
}

void ScrollView::Register(TypeRegistry& types) {
    plat::Register<ScrollView>(types, &ScrollView::DescribeFields);
}

}  // namespace plat
