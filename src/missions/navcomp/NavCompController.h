#pragma once
// The nav computer's screen in the player's cockpit: it builds one tab and one labelled tab
// button per tab template, shows one tab at a time, refreshes it twice a second while the arm is
// not closed, and passes the end of a mission to the shown tab.
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"

namespace plat {
class AudioClip;
class AudioSource;
}  // namespace plat
class NavCompControl;
class NavCompTab;

class NavCompController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompController)

    // The member name is the tab button's label.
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

    plat::Ref<NavCompControl> armControl;
    // Inactive tab objects in the scene, copied at start in button order.
    std::vector<plat::Ref<NavCompTab>> SingleplayerTabs, MultiplayerTabs;
    plat::Ref<plat::GameObject> tabPanel, mainPanel;  // parents of the buttons and of the tabs
    plat::Ref<plat::GameObject> tabButtonTemplate;    // a button with a text label
    std::shared_ptr<plat::AudioClip> buttonPress;

    std::map<ActiveTab, plat::Ref<NavCompTab>> tabMap;
    std::vector<ActiveTab> tabIDs;
    plat::Ref<NavCompTab> activePanel;
    bool missionComplete = false;  // the Log tab shows the debrief and the way out
    bool showNextMission = false;  // ... and the next campaign mission
    double lastUpdate = 0;
    float updateDelay = 0.5f;

    void ShowTab(ActiveTab newTab);
    // By name, for the hangar once the ship is docked.
    void ShowLogTab() { ShowTab(ActiveTab::Log); }
    void OnTabClicked(NavCompTab* panel);
    void OnClose();
    void OnMissionComplete(bool aShowNextMission);
    void BuildTabs();

    void Start() override;
    void Update() override;

private:
    void PlayClick();
    plat::Ref<plat::AudioSource> audioSource;
};
KORVANE_ENUM_NAMES(NavCompController::ActiveTab, "Log", "Objectives", "Warp", "Status", "Scores", "Loadout",
                   "Comms", "System", "Map")
