/*
 * Places the group's active children one after another by writing the anchors and anchored
 * position of their RectTransforms, and leaves their sizes alone. It runs on enable and again in
 * LateUpdate, and later passes cost little because the RectTransform setters return early on
 * unchanged values.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void LayoutGroup::DescribeFields(TypeBuilder<LayoutGroup>& t) {
    t.Field("direction", &LayoutGroup::direction);
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("padding", &LayoutGroup::padding);
}

void LayoutGroup::Awake() {
    RectTransform::Of(gameObject());
}

void LayoutGroup::Layout() {
    if (!gameObject()) return;
    bool vertical = direction == LayoutDirection::Vertical;
    float at = vertical ? padding.z : padding.x;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        // A skipped child takes up neither room nor spacing, so the next one closes the gap.
        if (!go->activeSelf() || go->destroyQueued()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // Hung from the group's top-left corner, so rows keep their place when the group resizes.
        rt->SetAnchors({0, 1}, {0, 1});
        // Read after the anchors are set, since stretched anchors would add a share of the group's
        // own size.
        Vector2 size = rt->rect().size();
        Vector2 pivot = rt->pivot();
        if (vertical) {
            // With left padding 10, top padding 5 and a centred pivot, a 100 by 30 child lands at
            // (60, -20).
            rt->set_anchoredPosition({padding.x + pivot.x * size.x, -(at + (1 - pivot.y) * size.y)});
            at += size.y + spacing;
        } else {
            rt->set_anchoredPosition({at + pivot.x * size.x, -(padding.z + (1 - pivot.y) * size.y)});
            at += size.x + spacing;
        }
    }
}

void LayoutGroup::Register(TypeRegistry& types) {
    plat::Register<LayoutGroup>(types, &LayoutGroup::DescribeFields);
}

}  // namespace plat
