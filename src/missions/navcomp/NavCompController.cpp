/*
 * Copies the tab templates for the current play mode, wires a button to each copy and switches
 * between them. Buttons, ShowTab and the first selection all go through OnTabClicked, which hides
 * the old tab, activates the new one and calls its OnDisplayed. After that Update refreshes only
 * the shown tab. The end of a mission is both stored and passed on, so tabs opened later can still
 * read it.
 */
#include "missions/navcomp/NavCompController.h"

#include <string>

#include "core/PlayerSaveState.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompTab.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace plat;

void NavCompController::Register(TypeRegistry& types) {
    plat::Register<NavCompController>(types, [](TypeBuilder<NavCompController>& t) {
        t.Field("armControl", &NavCompController::armControl);
        t.Field("SingleplayerTabs", &NavCompController::SingleplayerTabs);
        t.Field("MultiplayerTabs", &NavCompController::MultiplayerTabs);
        t.Field("tabPanel", &NavCompController::tabPanel);
        t.Field("mainPanel", &NavCompController::mainPanel);
        t.Field("tabButtonTemplate", &NavCompController::tabButtonTemplate);
        t.Field("buttonPress", &NavCompController::buttonPress);
        t.Field("updateDelay", &NavCompController::updateDelay);
        t.Bind("BuildTabs", &NavCompController::BuildTabs);
        t.Bind("OnClose", &NavCompController::OnClose);
        t.Bind("ShowLogTab", &NavCompController::ShowLogTab);
    });
}

// The scene's other components must be ready before the tabs look for them.
void NavCompController::Start() { Invoke("BuildTabs", 0.1f); }

void NavCompController::BuildTabs() {
    audioSource = GetComponentInChildren<AudioSource>(true);
    const auto& templates = MultiplayerSceneManager::inMultiplayer ? MultiplayerTabs : SingleplayerTabs;
    tabIDs.clear();
    for (const Ref<NavCompTab>& t : templates)
        if (t) tabIDs.push_back(t->tabID);

    Transform* tabsParent = mainPanel ? mainPanel->transform() : transform();
    Transform* buttonsParent = tabPanel ? tabPanel->transform() : transform();
    // The saved number may match none of the tabs built for this mode; the fallback below then
    // picks one.
    const auto saved = ActiveTab(PlayerSaveState::current.get().activeNavCompTab);
    NavCompTab* first = nullptr;
    bool savedFound = false;
    for (const Ref<NavCompTab>& t : templates) {
        if (!t) continue;
        GameObject* copy = Instantiate(t->gameObject(), tabsParent);
        NavCompTab* tab = copy ? copy->GetComponent<NavCompTab>() : nullptr;
        if (!tab) continue;
        // Set before the tab can be shown, because a tab such as LogPanel reads its parent in
        // OnDisplayed.
        tab->parent = this;
        copy->SetActive(false);
        // If two templates share an id, the later one is what ShowTab finds, though each button
        // still opens its own tab.
        tabMap[tab->tabID] = tab;
        if (tabButtonTemplate) {
            GameObject* b = Instantiate(tabButtonTemplate.get(), buttonsParent);
            b->SetActive(true);
            Button* button = b->GetComponent<Button>();
            // The enum value indexes the name list, so Warp, value 2, takes the third name. Values
            // and names must stay in the same order without gaps.
            if (Text* label = button ? button->label() : nullptr)
                label->set_text(EnumNamesOf(tab->tabID)[size_t(tab->tabID)]);
            // The handler holds a reference that it checks on each click, rather than a bare
            // pointer to the tab.
            Ref<NavCompTab> target(tab);
            if (button) button->onClick.Add(Ref<Object>(this), [this, target] {
                if (target) OnTabClicked(target.get());
            });
            tab->button = button;
        }
        // The saved tab wins; otherwise the first Scores or Status tab.
        if (tab->tabID == saved) {
            // With templates Log, Status, Scores and Scores saved, Status is taken first and then
            // replaced here. With Log saved, savedFound keeps Status from replacing it.
            first = tab;
            savedFound = true;
        } else if (!savedFound && !first && (tab->tabID == ActiveTab::Scores || tab->tabID == ActiveTab::Status)) {
            first = tab;
        }
    }
    // With no saved, Scores or Status tab, nothing is shown until a tab is asked for.
    if (first) OnTabClicked(first);
}

void NavCompController::ShowTab(ActiveTab newTab) {
    auto it = tabMap.find(newTab);
    if (it != tabMap.end() && it->second) OnTabClicked(it->second.get());
}

static void LabelColour(NavCompTab* tab, Color c) {
    if (Button* b = tab->button.get())
        if (Text* label = b->label()) label->color = c;
}

// Choosing the tab already shown hides and shows it again, which runs its OnDisplayed once more.
void NavCompController::OnTabClicked(NavCompTab* panel) {
    if (!panel) return;
    if (PlayerSaveState::persist) PlayerSaveState::current.get().activeNavCompTab = int(panel->tabID);
    if (NavCompTab* shown = activePanel.get()) {
        LabelColour(shown, Color::black());
        shown->gameObject()->SetActive(false);
        activePanel = nullptr;
        // Played only when a tab is being replaced, so the first selection made by BuildTabs is
        // silent.
        PlayClick();
    }
    activePanel = panel;
    LabelColour(panel, Color::white());
    // Activated before OnDisplayed, as ScoresPanel finds its scoring in OnEnable and has nothing
    // to draw without it.
    panel->gameObject()->SetActive(true);
    panel->OnDisplayed();
}

void NavCompController::Update() {
    NavCompTab* shown = activePanel.get();
    const NavCompControl* arm = armControl.get();
    // Opening and Closing still refresh, since the screen can be seen while the arm moves. A
    // missing arm counts as not closed.
    if (!shown || (arm && arm->State() == NavCompControl::Position::Closed)) return;
    const double now = Time::time;
    // With a last refresh at 10.0 and a delay of 0.5, the next comes on the first frame after
    // 10.5. Switching tabs does not restart this wait.
    if (now > lastUpdate + updateDelay) {
        lastUpdate = now;
        shown->OnUpdate();
    }
}

void NavCompController::OnClose() {
    if (NavCompControl* arm = armControl.get()) arm->CloseNavCompIfOpen();
    PlayClick();
}

void NavCompController::OnMissionComplete(bool aShowNextMission) {
    // Stored as well as passed on, because LogPanel reads both flags when it is displayed later.
    missionComplete = true;
    showNextMission = aShowNextMission;
    if (NavCompTab* shown = activePanel.get()) shown->OnMissionComplete(aShowNextMission);
}

void NavCompController::PlayClick() {
    if (AudioSource* s = audioSource.get(); s && buttonPress) s->PlayOneShot(buttonPress);
}
