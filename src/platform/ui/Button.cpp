#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace plat {
namespace {
RegisterType<Button> reg("Button", &Button::DescribeFields);
}

void Button::DescribeFields(TypeBuilder<Button>& t) {
    DescribeSelectableFields(t);
    t.Field("onClick", &Button::clickCalls);
}

Text* Button::label() const { return GetComponentInChildren<Text>(true); }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    Ref<Button> self(this);
    onClick.Raise();
    if (self) BoundCall::InvokeAll(clickCalls);
}

}  // namespace plat
