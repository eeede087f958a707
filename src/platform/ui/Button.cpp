/*
 * Turns a pointer click into the code listeners' event first and the scene-wired calls second.
 */
#include "platform/ui/Button.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void Button::DescribeFields(TypeBuilder<Button>& t) {
    DescribeSelectableFields(t);
    t.Field("onClick", &Button::clickCalls);
}

Text* Button::label() const {
    return GetComponentInChildren<Text>(true);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // A listener may destroy the button, and clickCalls with it, so the wired calls wait on this
    // check.
    Ref<Button> self(this);
    onClick.Raise();
    if (self) BoundCall::InvokeAll(clickCalls);
}

void Button::Register(TypeRegistry& types) {
    plat::Register<Button>(types, &Button::DescribeFields);
}

}  // namespace plat
