/*
 * Routes a tab press to its panel in two steps: HideAll clears the screen and re-enables the tab
 * buttons, then Show opens one panel, disables its tab and reports the visit. The tab handlers
 * other than OnMultiplayer go through LeaveMultiplayer, which also takes the connection down.
 * Start opens the first panel through the same handlers, so the menu begins in the state a press
 * would leave it in.
 */
#include "missions/menu/MenuSelector.h"

#include "cockpit/controls/GamepadConfig.h"
#include "core/Config.h"
#include "core/GameMode.h"
#include "multiplayer/ConnectionManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Application.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/xr/Headset.h"

namespace {

// Panel references may be unset; with the null check here, callers can pass the result of get()
// straight in.
void SetActive(plat::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void MenuSelector::Register(plat::TypeRegistry& types) {
    plat::Register<MenuSelector>(types, [](plat::TypeBuilder<MenuSelector>& t) {
        t.Field("intro", &MenuSelector::intro);
        t.Field("missions", &MenuSelector::missions);
        t.Field("multiplayer", &MenuSelector::multiplayer);
        t.Field("config", &MenuSelector::config);
        t.Field("gamepad", &MenuSelector::gamepad);
        t.Field("gamepadChooseControl", &MenuSelector::gamepadChooseControl);
        t.Field("manual", &MenuSelector::manual);
        t.Field("introButton", &MenuSelector::introButton);
        t.Field("missionsButton", &MenuSelector::missionsButton);
        t.Field("multiplayerButton", &MenuSelector::multiplayerButton);
        t.Field("configButton", &MenuSelector::configButton);
        t.Field("gamepadButton", &MenuSelector::gamepadButton);
        t.Field("manualButton", &MenuSelector::manualButton);
        t.Field("exitButton", &MenuSelector::exitButton);
        t.Field("openOnStart", &MenuSelector::openOnStart);
        t.Bind("OnMissions", &MenuSelector::OnMissions);
        t.Bind("OnMultiplayer", &MenuSelector::OnMultiplayer);
        t.Bind("OnIntro", &MenuSelector::OnIntro);
        t.Bind("OnConfig", &MenuSelector::OnConfig);
        t.Bind("OnGamepad", &MenuSelector::OnGamepad);
        t.Bind("OnManual", &MenuSelector::OnManual);
        t.Bind("OnExit", &MenuSelector::OnExit);
    });
}

void MenuSelector::Awake() {
    Config::Init();
}

void MenuSelector::Start() {
    // Back from a match still connected, the player lands where they left.
    if (!plat::NetClient::isConnected() || plat::NetClient::offlineMode())
        OnMissions();
    else
        OnMultiplayer();
    if (plat::Button* b = exitButton.get()) b->gameObject()->SetActive(false);
}

// goOffline is false for the switch to multiplayer, where going offline would drop the match that
// Start may have just found still connected.
void MenuSelector::HideAll(bool goOffline) {
    SetActive(intro.get(), false);
    SetActive(missions.get(), false);
    SetActive(multiplayer.get(), false);
    SetActive(config.get(), false);
    if (GamepadConfig* g = gamepad.get()) g->gameObject()->SetActive(false);
    SetActive(gamepadChooseControl.get(), false);
    SetActive(manual.get(), false);
    for (plat::Button* b : {introButton.get(), missionsButton.get(), multiplayerButton.get(),
                            configButton.get(), gamepadButton.get(), manualButton.get()}) {
        if (b) b->interactable = true;
    }
    if (goOffline) {
        if (ConnectionManager* cm = ConnectionManager::instance) cm->GoOffline();
    }
}

// The flag is cleared before HideAll, so code that runs while the panels close or the connection
// goes down already finds the game out of multiplayer.
void MenuSelector::LeaveMultiplayer() {
    GameMode::inMultiplayer = false;
    HideAll(true);
}

// Must follow HideAll, since it closes nothing itself. A null panel or tab is skipped, but the
// visit is still reported.
void MenuSelector::Show(plat::GameObject* panel, plat::Button* tab, const char* screen) {
    SetActive(panel, true);
    if (tab) tab->interactable = false;
    plat::AnalyticsSink::ScreenVisit(screen);
}

void MenuSelector::OnMissions() {
    LeaveMultiplayer();
    Show(missions.get(), missionsButton.get(), "single");
}

void MenuSelector::OnMultiplayer() {
    // The panel goes online itself when it opens.
    HideAll(false);
    Show(multiplayer.get(), multiplayerButton.get(), "mp");
}

void MenuSelector::OnIntro() {
    LeaveMultiplayer();
    Show(intro.get(), introButton.get(), "intro");
}

void MenuSelector::OnConfig() {
    LeaveMultiplayer();
    Show(config.get(), configButton.get(), "config");
}

void MenuSelector::OnGamepad() {
    LeaveMultiplayer();
    GamepadConfig* g = gamepad.get();
    Show(g ? g->gameObject() : nullptr, gamepadButton.get(), "controls");
    // HideAll hides gamepadChooseControl without telling GamepadConfig, so the dialog is also
    // cancelled through GamepadConfig itself.
    if (g) g->CancelChooseControlDialog();
}

void MenuSelector::OnManual() {
    LeaveMultiplayer();
    Show(manual.get(), manualButton.get(), "library");
}

void MenuSelector::OnExit() {
    plat::Headset& headset = plat::Headset::Get();
    // With a headset present the confirmation takes over and this returns before the quit, so the
    // "exit" visit is reported on the direct path only.
    if (headset.isPresent()) {
        headset.ShowQuitConfirmation();
        return;
    }
    plat::AnalyticsSink::ScreenVisit("exit");
    plat::Application::Quit();
}
