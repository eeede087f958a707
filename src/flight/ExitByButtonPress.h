#pragma once
// Hold Menu for a second inside a mission or match to go back to the menu; the hand-tracking
// start gesture goes back at once.
#include "platform/engine/core/Component.h"
#include "platform/ui/Image.h"

class ExitByButtonPress : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ExitByButtonPress)
    static constexpr float menuDelay = 1.0f;

    plat::Ref<plat::Image> menuTimer;  // optional fill that shows the hold
    bool returningToMenu = false;
    bool loadingMenu = false;
    double returnToMenuStartTime = 0;

    void Update() override;
    void ReturnToMenu();

private:
    void SetFill(float f);
};
