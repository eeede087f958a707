/*
 * Shows a widget's state by tinting its target graphic. Pointer events and OnDisable set the
 * hovered and pressed flags, and LateUpdate turns them into a tint.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace plat {

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    FindTarget();
}

void Selectable::FindTarget() {
    // Recording the version even when nothing is found keeps LateUpdate from searching again until
    // the object's components change.
    lookedAt_ = gameObject()->componentsVersion();
    Graphic* g = GetComponent<Graphic>();
    targetGraphic = g ? g : GetComponentInChildren<Graphic>(true);
}

void Selectable::LateUpdate() {
    // A graphic added to the widget's object after it woke is found once.
    if (!targetGraphic && lookedAt_ != gameObject()->componentsVersion()) FindTarget();
    if (Graphic* g = targetGraphic.get()) {
        // The order is the priority: disabled beats pressed, and pressed beats hovered. White is
        // the resting tint.
        if (!IsInteractable())
            g->tint = disabledTint;
        else if (pressed_)
            g->tint = pressedTint;
        else if (hovered_)
            g->tint = highlightedTint;
        else
            g->tint = Color::white();
    }
}

void Selectable::OnDisable() {
    // Clears both flags so that the widget does not come back highlighted or held down from before
    // it was disabled.
    hovered_ = false;
    pressed_ = false;
}

Vector2 Selectable::LocalPoint(const PointerEventData& e) const {
    RectTransform* rt = rectTransform();
    return rt ? rt->WorldToLocal(e.worldPosition) : Vector2{};
}

}  // namespace plat
