#pragma once
// The main menu's tabs: exactly one panel shows, its tab button is off while it is open, and
// every switch away from multiplayer takes the networking service offline again.
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"

class GamepadConfig;

class MenuSelector : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MenuSelector)

    plat::Ref<plat::GameObject> intro;  // optional
    plat::Ref<plat::GameObject> missions;
    plat::Ref<plat::GameObject> multiplayer;
    plat::Ref<plat::GameObject> config;
    plat::Ref<GamepadConfig> gamepad;
    plat::Ref<plat::GameObject> gamepadChooseControl;
    plat::Ref<plat::GameObject> manual;
    // Tab buttons, each optional.
    plat::Ref<plat::Button> introButton;
    plat::Ref<plat::Button> missionsButton;
    plat::Ref<plat::Button> multiplayerButton;
    plat::Ref<plat::Button> configButton;
    plat::Ref<plat::Button> gamepadButton;
    plat::Ref<plat::Button> manualButton;
    plat::Ref<plat::Button> exitButton;  // optional; hidden when the menu starts
    std::string openOnStart;             // has no effect

    void Awake() override;
    void Start() override;

    void OnMissions();
    void OnMultiplayer();
    void OnIntro();
    void OnConfig();
    void OnGamepad();
    void OnManual();
    void OnExit();
    void HideAll(bool goOffline);

private:
    // Leaves a match behind and hides everything, going offline.
    void LeaveMultiplayer();
    void Show(plat::GameObject* panel, plat::Button* tab, const char* screen);
};
