#pragma once
// The nav computer's System tab: the way back to the menu (or to control testing in the menu's
// test flight) and the headset recentre with its countdown.
#include "missions/navcomp/NavCompTab.h"
#include "platform/engine/Routine.h"

class SystemPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(SystemPanel)

    plat::Ref<plat::Button> recentreButton;
    plat::Ref<plat::Text> countdown;

    void OnDisplayed() override;
    void OnReturnToMenu();
    void OnRecentreView();

private:
    plat::Routine Recentre();
};
