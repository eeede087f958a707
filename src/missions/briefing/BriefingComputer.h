#pragma once
// The briefing room's console: start the mission (before the briefing ends that skips it) or go
// back to the menu. The briefing asks it for the automatic start once the last line has ended;
// that press is dropped once either button has been used, so the mission cannot advance twice
// and cannot start after leaving for the menu.
#include "platform/engine/core/Component.h"

namespace plat {
class AudioSource;
class Button;
class Text;
}  // namespace plat

class BriefingComputer : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BriefingComputer)

    plat::Ref<plat::Button> returnToMenuButton, nextMissionButton;
    plat::Ref<plat::Text> text;
    plat::Ref<plat::GameObject> loadingIcon;
    plat::Ref<plat::AudioSource> missionStartSound;
    bool finishedBriefing = false;

    void OnStartMissionButtonClicked();
    void OnExitButtonClicked();
    // Presses start after `delay` seconds unless a button is used first; one press at most.
    void ScheduleAutoStart(float delay);
    bool AutoStartPending() const { return IsInvoking("AutoStart"); }
    bool Used() const { return started || exited; }

private:
    void AutoStart();
    void DisableButtons();
    bool started = false, exited = false;
};
