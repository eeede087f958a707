/*
 * Runs the two ways out of the briefing room, starting the mission or leaving for the menu, and a
 * delayed automatic start. The flags `started` and `exited` are what the methods share: a start is
 * refused once either is set, and both buttons cancel a pending automatic start.
 */
#include "missions/briefing/BriefingComputer.h"

#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace plat;

void BriefingComputer::Register(TypeRegistry& types) {
    plat::Register<BriefingComputer>(types, [](TypeBuilder<BriefingComputer>& t) {
        t.Field("returnToMenuButton", &BriefingComputer::returnToMenuButton);
        t.Field("nextMissionButton", &BriefingComputer::nextMissionButton);
        t.Field("text", &BriefingComputer::text);
        t.Field("loadingIcon", &BriefingComputer::loadingIcon);
        t.Field("missionStartSound", &BriefingComputer::missionStartSound);
        t.Bind("OnStartMissionButtonClicked", &BriefingComputer::OnStartMissionButtonClicked);
        t.Bind("OnExitButtonClicked", &BriefingComputer::OnExitButtonClicked);
        // Invoke, CancelInvoke and IsInvoking refer to the method by this string, so the spelling
        // must stay the same in all of them.
        t.Bind("AutoStart", &BriefingComputer::AutoStart);
    });
}

void BriefingComputer::DisableButtons() {
    for (Button* b : {returnToMenuButton.get(), nextMissionButton.get()})
        if (b) b->interactable = false;
}

void BriefingComputer::OnStartMissionButtonClicked() {
    Missions* registry = Missions::instance;
    // Returns before `started` is set, so a press without a registry uses nothing up and can be
    // repeated.
    if (!registry || Used()) return;
    started = true;
    CancelInvoke("AutoStart");
    DisableButtons();
    if (GameObject* icon = loadingIcon.get(); icon && !icon->activeSelf()) {
        icon->SetActive(true);
        if (AudioSource* s = missionStartSound.get()) s->Play();
    }
    if (Text* t = text.get()) t->gameObject()->SetActive(false);
    const Mission* mission = registry->currentMission;
    // Copied before NextStage, which may change the current mission; the skip report below still
    // needs the title of the one being briefed.
    const std::string title = mission ? mission->title : std::string();
    registry->NextStage();
    if (!finishedBriefing) AnalyticsSink::CutsceneSkip(title);
}

void BriefingComputer::OnExitButtonClicked() {
    if (exited) return;
    exited = true;
    CancelInvoke("AutoStart");
    Missions::ReturnToMenu();
    DisableButtons();
}

// A second request while one is pending is dropped and doesn't move the first one's time.
void BriefingComputer::ScheduleAutoStart(float delay) {
    if (Used() || AutoStartPending()) return;
    Invoke("AutoStart", delay);
}

void BriefingComputer::AutoStart() {
    if (!Used()) OnStartMissionButtonClicked();
}
