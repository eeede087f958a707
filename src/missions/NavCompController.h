#pragma once
// The nav computer in the player's cockpit. So far its tab ids (the member name is the tab's
// label) and what the mission flow tells it when a mission ends; the tabs come later.
#include "platform/engine/core/Component.h"

class NavCompController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompController)

    enum class ActiveTab {
        Log = 0,
        Objectives = 1,
        Warp = 2,
        Status = 3,
        Scores = 4,
        Loadout = 5,
        Comms = 6,
        System = 7,
        Map = 8
    };

    bool missionComplete = false;   // the Log tab shows the debrief and the way out
    bool offerNextMission = false;  // ... and the next campaign mission

    void OnMissionComplete(bool offerNext);
};
