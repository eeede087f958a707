#pragma once
// The menu scene's entry: start-up, the mission registry and the menu state.
#include "platform/engine/core/Component.h"

class IntroMenu : public plat::Behaviour {
public:
    KORVANE_COMPONENT(IntroMenu)
    IntroMenu();
    void Awake() override;
};
