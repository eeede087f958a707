#pragma once
// A UI element with a tip: the scene's tool-tip display shows it while the pointer rests here.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/ui/PointerHandler.h"

class ToolTipDisplay;

class ToolTip : public plat::Behaviour, public plat::PointerHandler {
public:
    KORVANE_COMPONENT(ToolTip)

    std::string text;

    void OnPointerEnter(const plat::PointerEventData& e) override;
    void OnPointerExit(const plat::PointerEventData& e) override;

private:
    plat::Ref<ToolTipDisplay> display;
};
