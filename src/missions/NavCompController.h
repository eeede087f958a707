#pragma once
// The nav computer's tabs. Only the tab ids so far; the member name is the tab's label.

class NavCompController {
public:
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
};
