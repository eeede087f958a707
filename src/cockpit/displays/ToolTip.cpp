/*
 * Passes pointer enter and exit on to the ToolTipDisplay found at enter, which is kept so that the
 * exit reaches the same one; an empty text sends neither call.
 */
#include "cockpit/displays/ToolTip.h"

#include "cockpit/displays/ToolTipDisplay.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ToolTip::OnPointerEnter(const PointerEventData&) {
    display = FindObjectOfType<ToolTipDisplay>();
    if (display && !text.empty()) display->NeedToShow(transform(), text);
}

void ToolTip::OnPointerExit(const PointerEventData&) {
    if (display && !text.empty()) display->NeedToHide();
}

void ToolTip::Register(plat::TypeRegistry& types) {
    plat::Register<ToolTip>(types, [](TypeBuilder<ToolTip>& t) { t.Field("text", &ToolTip::text); });
}
