#pragma once
// The nav computer's Log tab: the mission's title with its brief, or its debrief once complete,
// and then the ways out (back to the menu, on to the next mission).
#include <optional>
#include <string>

#include "missions/navcomp/NavCompTab.h"

class LogPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(LogPanel)

    plat::Ref<plat::Button> returnToMenuButton, nextMissionButton;
    bool canShowReturnToMenuButton = false, canShowNextMissionButton = false;
    bool showingReturnToMenuButton = false, showingNextMissionButton = false;
    // Frozen when the next mission is asked for, so the text stays while it loads.
    std::optional<std::string> endOfMissionText;
    std::string displayedTitle, displayedBody;

    void OnDisplayed() override;
    void OnUpdate() override;
    void OnMissionComplete(bool showNextMission) override;
    void OnExitButtonClicked();
    void OnNextMissionButtonClicked();

private:
    void Show(const std::string& title, const std::string& body);
};
