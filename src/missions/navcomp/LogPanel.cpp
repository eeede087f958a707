/*
 * Decides which text the log shows and when its two exit buttons appear and respond. The end of a
 * mission reaches it either through OnMissionComplete, while it is the shown tab, or through the
 * controller's stored flags when it is displayed later. Both only raise the canShow flags, which
 * OnUpdate turns into visible buttons.
 */
#include "missions/navcomp/LogPanel.h"

#include "core/Config.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace plat;

void LogPanel::Register(TypeRegistry& types) {
    plat::Register<LogPanel>(types, [](TypeBuilder<LogPanel>& t) {
        DescribeTabFields(t);
        t.Field("returnToMenuButton", &LogPanel::returnToMenuButton);
        t.Field("nextMissionButton", &LogPanel::nextMissionButton);
        t.Bind("OnExitButtonClicked", &LogPanel::OnExitButtonClicked);
        t.Bind("OnNextMissionButtonClicked", &LogPanel::OnNextMissionButtonClicked);
    });
}

void LogPanel::OnDisplayed() {
    // The controller tells only the shown tab that a mission ended, so an end that came while
    // another tab was up is picked up here.
    if (NavCompController* p = parent.get(); p && p->missionComplete) OnMissionComplete(p->showNextMission);
    OnUpdate();
}

void LogPanel::OnMissionComplete(bool showNextMission) {
    canShowReturnToMenuButton = true;
    if (showNextMission) canShowNextMissionButton = true;
}

void LogPanel::Show(const std::string& title, const std::string& body) {
    if (title == displayedTitle && body == displayedBody) return;
    displayedTitle = title;
    displayedBody = body;
    SetMainText(body.empty() ? title : title + "\n" + body);
}

// `showing` starts false and is compared first, so the object is touched only when the answer
// changes.
static void ShowButton(Button* b, bool allowed, bool& showing) {
    if (!b || allowed == showing) return;
    showing = allowed;
    b->gameObject()->SetActive(allowed);
}

void LogPanel::OnUpdate() {
    Missions* registry = Missions::instance;
    if (endOfMissionText) {
        Show(*endOfMissionText, "");
    } else if (const Mission* m = registry ? registry->currentMission : nullptr) {
        const bool complete = parent && parent->missionComplete;
        Show(m->title, complete ? m->debrief : m->brief);
    } else {
        static const std::string none = "No active mission", empty;
        Show(none, empty);
    }
    ShowButton(returnToMenuButton.get(), canShowReturnToMenuButton, showingReturnToMenuButton);
    ShowButton(nextMissionButton.get(), canShowNextMissionButton, showingNextMissionButton);
    // A visible button stays in place but does not respond during a scene load or in the menu.
    const bool usable = registry && !registry->loadingScene() && !Config::isInMenu;
    for (Button* b : {returnToMenuButton.get(), nextMissionButton.get()})
        if (b) b->interactable = usable;
}

void LogPanel::OnExitButtonClicked() { Missions::ReturnToMenu(); }

void LogPanel::OnNextMissionButtonClicked() {
    Missions* registry = Missions::instance;
    if (!registry) return;
    // Taken before OnNextMission can change the current mission. Title "A" with body "B" freezes
    // as "A\nB", the same text that was on the panel.
    endOfMissionText = displayedBody.empty() ? displayedTitle : displayedTitle + "\n" + displayedBody;
    registry->OnNextMission();
}
