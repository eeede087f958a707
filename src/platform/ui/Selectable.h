#pragma once
// The base of widgets the player operates: interactable or not, hovered, pressed. A widget that
// is not interactable still hears the pointer come and go, but does not act on presses.
#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace plat {

template <class T>
class TypeBuilder;

class RectTransform;

class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    // What shows the widget's state: the graphic on its object, else the first one below it.
    Ref<Graphic> targetGraphic;
    // The target's tint while the widget does not take presses (a menu's open tab sets its own,
    // so it reads as chosen rather than as unavailable), while the pointer is on it, and while it
    // is held down.
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    Color highlightedTint{1.3f, 1.3f, 1.3f, 1};
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    RectTransform* rectTransform() const;

    // The event system's focus moved to or from this widget.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
    void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    template <class T>
    static void DescribeSelectableFields(TypeBuilder<T>& t) {
        t.Field("interactable", static_cast<bool T::*>(&Selectable::interactable));
        t.Field("targetGraphic", static_cast<Ref<Graphic> T::*>(&Selectable::targetGraphic));
        t.Field("disabledTint", static_cast<Color T::*>(&Selectable::disabledTint));
        t.Field("highlightedTint", static_cast<Color T::*>(&Selectable::highlightedTint));
        t.Field("pressedTint", static_cast<Color T::*>(&Selectable::pressedTint));
    }

protected:
    // Pointer position in this widget's rectangle (local units).
    Vector2 LocalPoint(const PointerEventData& e) const;

    bool hovered_ = false;
    bool pressed_ = false;

private:
    void FindTarget();
    uint32_t lookedAt_ = 0;
};

}  // namespace plat
