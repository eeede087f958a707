/*
 * Turns button presses into mission starts through the Missions registry and keeps the returned
 * load in asyncLoad, which Update polls to switch the loading icon. Awake prepares Config and the
 * registry before OnEnable first reads the current mission for the continue button. Difficulty
 * takes a detour: SetDifficulty passes the index to Config, and the label and the button follow
 * through the onDifficultyChanged subscription.
 */
#include "missions/menu/TouchController.h"

#include "core/Config.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/Application.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/AsyncOperation.h"

TouchController::TouchController() = default;
TouchController::~TouchController() = default;

void TouchController::Register(plat::TypeRegistry& types) {
    plat::Register<TouchController>(types, [](plat::TypeBuilder<TouchController>& t) {
        t.Field("continueButton", &TouchController::continueButton);
        t.Field("tutorialButton", &TouchController::tutorialButton);
        t.Field("practiceButton", &TouchController::practiceButton);
        t.Field("endlessButton", &TouchController::endlessButton);
        t.Field("difficultyText", &TouchController::difficultyText);
        t.Field("loadingIcon", &TouchController::loadingIcon);
        t.Field("loadingProgress", &TouchController::loadingProgress);
        t.Field("missionStartSound", &TouchController::missionStartSound);
        t.Bind("OnContinue", &TouchController::OnContinue);
        t.Bind("OnTutorial", &TouchController::OnTutorial);
        t.Bind("OnPractice", &TouchController::OnPractice);
        t.Bind("OnStart", &TouchController::OnStart);
        // StartMission is overloaded, so the cast picks the version, and the two versions are
        // bound under different names.
        t.Bind("StartMission", static_cast<void (TouchController::*)(std::string)>(&TouchController::StartMission));
        t.Bind("StartCampaignMission", static_cast<void (TouchController::*)(int)>(&TouchController::StartMission));
        t.Bind("OnExit", &TouchController::OnExit);
        t.Bind("SetDifficulty", &TouchController::SetDifficulty);
    });
}

void TouchController::Awake() {
    Config::Init();
    // The subscription ends with the panel, so a change after the menu is gone touches nothing.
    difficultySub_ = Config::onDifficultyChanged->Add([this] { OnDifficultyChanged(); });
    Missions::Init();
    Missions::EnteredMenu();
    Config::TryLoadHighestMission();
}

void TouchController::OnEnable() {
    UpdateContinueButton();
    ShowDifficulty();
}

void TouchController::ShowDifficulty() {
    if (plat::Text* t = difficultyText.get())
        t->set_text("Current Difficulty: " + Config::DifficultyToString(Config::difficultyIndex));
}

void TouchController::Start() {
    UpdateContinueButton();
}

// Continuing needs a registry with a current mission that is not complete; if one of these is
// lacking, the button cannot be pressed.
void TouchController::UpdateContinueButton() {
    plat::Button* b = continueButton.get();
    if (!b) return;
    Missions* r = Missions::instance;
    Mission* m = r ? r->currentMission : nullptr;
    b->interactable = m && !m->isComplete;
}

// No load, a finished one and a failed one all count as not pending, so a failed start takes the
// icon away again too.
bool TouchController::LoadPending() const {
    return asyncLoad && !asyncLoad->isDone && !asyncLoad->failed;
}

void TouchController::Update() {
    plat::GameObject* icon = loadingIcon.get();
    if (!icon) return;
    if (LoadPending()) {
        // The icon's own active flag remembers that the load was already noticed, so the sound
        // starts once when the icon appears and not again in each frame of the load.
        if (!icon->activeSelf()) {
            icon->SetActive(true);
            if (plat::AudioSource* s = missionStartSound.get()) s->Play();
        }
    } else if (icon->activeSelf()) {
        icon->SetActive(false);
    }
}

void TouchController::OnContinue() {
    // The button goes off before the load is requested, so a quick second press does not ask the
    // registry for another one.
    if (plat::Button* b = continueButton.get()) b->interactable = false;
    if (Missions* r = Missions::instance) asyncLoad = r->ContinueMission();
}

void TouchController::OnTutorial() {
    if (plat::Button* b = tutorialButton.get()) b->interactable = false;
    StartMission(std::string("Tutorial"));
}

void TouchController::OnPractice() {
    if (plat::Button* b = practiceButton.get()) b->interactable = false;
    StartMission(std::string("Practice"));
}

void TouchController::OnStart() {
    StartMission(std::string("Survival"));
}

// Without a registry the call does nothing and asyncLoad keeps its earlier value.
void TouchController::StartMission(std::string title) {
    if (Missions* r = Missions::instance) asyncLoad = r->StartMission(title);
}

void TouchController::StartMission(int aCampaignNum) {
    if (Missions* r = Missions::instance) asyncLoad = r->StartMission(aCampaignNum);
}

void TouchController::OnExit() {
    plat::Application::Quit();
}

void TouchController::OnDifficultyChanged() {
    UpdateContinueButton();
    // Chosen on this panel, the label must follow at once, not on the panel's next showing.
    ShowDifficulty();
}

// The label is left to OnDifficultyChanged, so a difficulty set from elsewhere shows here too.
void TouchController::SetDifficulty(int index) {
    Config::SetDifficulty(index);
}
