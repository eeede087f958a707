#pragma once
// The menu scene's entry: start-up, the mission registry and the menu state.
#include "platform/engine/core/Component.h"
#include "platform/ui/Button.h"

class IntroMenu : public plat::Behaviour {
public:
    KORVANE_COMPONENT(IntroMenu)
    IntroMenu();
    plat::Ref<plat::Button> tutorialButton;  // optional

    void Awake() override;
    void OnTutorial();
};
