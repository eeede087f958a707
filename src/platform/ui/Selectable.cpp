#include "platform/ui/Selectable.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::Awake() { RectTransform::Of(gameObject()); }

void Selectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
}

Vector2 Selectable::LocalPoint(const PointerEventData& e) const {
    RectTransform* rt = rectTransform();
    return rt ? rt->WorldToLocal(e.worldPosition) : Vector2{};
}

}  // namespace plat
