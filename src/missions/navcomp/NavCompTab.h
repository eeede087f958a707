#pragma once
// The base of the nav computer's tabs: the screen that built it, its id, its main text and its
// tab button. The screen calls OnDisplayed when it shows the tab and OnUpdate twice a second.
#include "missions/navcomp/NavCompController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class NavCompTab : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompTab)
    template <class T>
    static void DescribeTabFields(plat::TypeBuilder<T>& t) {
        t.Field("tabID", static_cast<NavCompController::ActiveTab T::*>(&NavCompTab::tabID));
        t.Field("mainDataText", static_cast<plat::Ref<plat::Text> T::*>(&NavCompTab::mainDataText));
    }

    plat::Ref<NavCompController> parent;
    NavCompController::ActiveTab tabID = NavCompController::ActiveTab::Log;
    plat::Ref<plat::Text> mainDataText;
    plat::Ref<plat::Button> button;

    virtual void OnDisplayed() { OnUpdate(); }
    virtual void OnUpdate() {}
    virtual void OnMissionComplete(bool /*showNextMission*/) {}

protected:
    void SetMainText(std::string_view text);
};
