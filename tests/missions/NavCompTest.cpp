// The nav computer: the arm's positions and animation events, the screen's tabs and refresh, and
// the Log, System, Warp and Loadout tabs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "missions/menu/ToggleTestingOfControls.h"
#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/PlayerEnvironment.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/navcomp/LoadoutPanel.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/ListBox.h"
#include "flight/drives/WarpDrive.h"
#include "missions/navcomp/LogPanel.h"
#include "missions/Mission.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/StatusPanel.h"
#include "missions/navcomp/SystemPanel.h"
#include "missions/navcomp/WarpHudLine.h"
#include "missions/navcomp/WarpPanel.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "support/UiDriver.h"
#include "support/MissionTestSupport.h"

using namespace plat;
using Tab = NavCompController::ActiveTab;
using Pos = NavCompControl::Position;

namespace {

// Creates a named object under `parent`. Passing false for `active` lets a test add and wire
// components before the object is switched on.
GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
}

// Fixture with a small hand-built ship for tests that need exact control, and ShippedScreen() for
// tests of the real one. The order matters: add templates and choose the saved tab first, then
// call Start(), then read the tab through Shown().
class NavCompTest : public test::MissionsTest {
protected:
    // Ship > Arm (animated) > Screen, with inactive tab and tab-button templates under the screen.
    NavCompTest() {
        // The save state is shared between tests, and these tests write the arm position and the
        // active tab into it, so each one begins from the defaults.
        PlayerSaveState::ResetToDefaults();
        ship = GameObject::Create("Ship");
        warp = ship->AddComponent<WarpDrive>();
        // Kept inactive until Start(), so the arm and the screen do not run before their templates
        // and references are in place.
        arm = Child(ship, "Arm", false);
        std::vector<std::string> errors;
        auto* anim = arm->AddComponent<Animator>();
        anim->set_controller(AnimatorController::Load("NavComp Arm", errors));
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        nav = arm->AddComponent<NavCompControl>();
        screen = Child(arm, "Screen");
        controller = screen->AddComponent<NavCompController>();
        controller->armControl = nav;
        auto* click = screen->AddComponent<AudioSource>();
        click->playOnAwake = false;
        GameObject* button = Child(screen, "TabButton", false);
        button->AddComponent<Button>();
        Child(button, "Label")->AddComponent<Text>();
        controller->tabButtonTemplate = button;
    }

    template <class T>
    T* Template(Tab id) {
        // Must be called before Start(), since the screen builds its tabs from this list. The
        // object is inactive, and a test that needs more parts adds them to the returned template.
        GameObject* go = Child(screen, "Template", false);
        T* tab = go->template AddComponent<T>();
        tab->tabID = id;
        tab->mainDataText = Child(go, "Main")->AddComponent<Text>();
        controller->SingleplayerTabs.push_back(tab);
        return tab;
    }
    // Makes an inactive button with a label; a test that needs it visible has to activate it.
    Button* TemplateButton(GameObject* tab, const char* name) {
        GameObject* go = Child(tab, name, false);
        Child(go, "Label")->AddComponent<Text>();
        return go->AddComponent<Button>();
    }
    // The shipped player ship's nav computer once its tabs are built; null when it has none.
    NavCompController* ShippedScreen() {
        GameObject* shipped = Instantiate("PlayerShip4");
        if (!shipped) return nullptr;
        // Gives the new ship time to build its tabs before they are read. The search then returns
        // null if the ship carries no nav computer.
        Seconds(0.3f);
        return shipped->GetComponentInChildren<NavCompController>(true);
    }
    // Starts the arm and the screen and waits for the tabs to be built.
    void Start() {
        arm->SetActive(true);
        Seconds(0.2f);
    }
    template <class T>
    T* Shown(NavCompController* c = nullptr) const {
        // Gives null both when no tab is shown and when the shown one is of another type, so an
        // assertion on the result also checks which tab is up. Without an argument it looks at the
        // fixture's own screen.
        return dynamic_cast<T*>((c ? c : controller)->activePanel.get());
    }
    // A missing tab gives a readable text, so the comparison fails with a message instead of a
    // crash.
    static std::string MainText(const NavCompTab* t) { return t ? t->mainDataText->text() : "<no tab>"; }

    GameObject *ship, *arm, *screen;
    WarpDrive* warp;
    NavCompControl* nav;
    NavCompController* controller;
};

TEST_F(NavCompTest, ANewMissionShowsTheBriefOnTheLogTabThenTheDebriefAndTheButtons) {
    Mission* m = AddMission("Test Run", 0, [](Mission*) {});
    m->brief = "Fly there.";
    m->debrief = "Well flown.";
    registry().currentMission = m;
    LogPanel* logTemplate = Template<LogPanel>(Tab::Log);
    // Wired on the template before Start(), so that the tab built from it has the buttons too.
    logTemplate->returnToMenuButton = TemplateButton(logTemplate->gameObject(), "Menu");
    logTemplate->nextMissionButton = TemplateButton(logTemplate->gameObject(), "Next");
    Template<SystemPanel>(Tab::System);
    Start();

    EXPECT_EQ(nav->State(), Pos::Open);
    ASSERT_EQ(controller->tabMap.size(), 2u);
    auto* log = Shown<LogPanel>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(MainText(log), "Test Run\nFly there.");
    // Both buttons start hidden on the template and must remain so while the mission is running.
    EXPECT_FALSE(log->returnToMenuButton->gameObject()->activeSelf());
    EXPECT_FALSE(log->nextMissionButton->gameObject()->activeSelf());
    EXPECT_EQ(log->button->label()->text(), "Log");

    controller->OnMissionComplete(true);
    // Longer than the time between two refreshes of the shown tab, so the new text and buttons are
    // in place when checked.
    Seconds(0.6f);
    EXPECT_EQ(MainText(log), "Test Run\nWell flown.");
    EXPECT_TRUE(log->returnToMenuButton->gameObject()->activeSelf());
    EXPECT_TRUE(log->nextMissionButton->gameObject()->activeSelf());
    EXPECT_TRUE(log->nextMissionButton->interactable);

    // While a flow load is pending neither way out can be taken.
    registry().loadop = std::make_shared<AsyncOperation>();
    Seconds(0.6f);
    EXPECT_FALSE(log->returnToMenuButton->interactable);
    EXPECT_FALSE(log->nextMissionButton->interactable);
    // Ends the pending load, so that it does not affect the steps that follow.
    registry().loadop.reset();

    // A tab shown after completion (here by switching away and back) still offers the buttons.
    controller->ShowTab(Tab::System);
    controller->ShowTab(Tab::Log);
    // Showing a tab also stores it in the save state.
    EXPECT_EQ(Tab(PlayerSaveState::current.get().activeNavCompTab), Tab::Log);
    EXPECT_TRUE(log->returnToMenuButton->gameObject()->activeSelf());
}

TEST_F(NavCompTest, TheShownTabRefreshesWhileClosingAndStopsOnceTheCloseAnimationEnds) {
    Mission* m = AddMission("Test Run", 0, [](Mission*) {});
    registry().currentMission = m;
    Template<LogPanel>(Tab::Log);
    Start();
    controller->updateDelay = 0;  // every frame, so each step shows whether it refreshed
    auto* log = Shown<LogPanel>();
    ASSERT_NE(log, nullptr);

    controller->OnClose();
    EXPECT_EQ(nav->State(), Pos::Closing);
    // The save state has no in-between position here: it already says Closed while the arm is
    // still Closing.
    EXPECT_EQ(Pos(PlayerSaveState::current.get().navCompState), Pos::Closed);
    // The brief serves as a probe. The tab copies it on a refresh, so the text on screen tells
    // whether one took place.
    m->brief = "during closing";
    Frames(1);
    EXPECT_EQ(nav->State(), Pos::Closing);
    EXPECT_EQ(MainText(log), "Test Run\nduring closing");

    Seconds(1);  // the swing ends with its OnClosed event
    EXPECT_EQ(nav->State(), Pos::Closed);
    m->brief = "after closing";
    // With a refresh delay of 0, five frames would be five chances to pick up the new brief, so
    // the old text shows that refreshing has stopped.
    Frames(5);
    EXPECT_EQ(MainText(log), "Test Run\nduring closing");

    // Opening again (the arm's Open animation) resumes the refresh.
    arm->GetComponent<Animator>()->SetTrigger("Open");
    Seconds(1);
    // The arm is Open again through its animation alone, with no call to the controller, and the
    // brief set while it was closed now appears.
    EXPECT_EQ(nav->State(), Pos::Open);
    EXPECT_EQ(Pos(PlayerSaveState::current.get().navCompState), Pos::Open);
    EXPECT_EQ(MainText(log), "Test Run\nafter closing");
}

TEST_F(NavCompTest, TheArmStartsAsTheSaveStateLeftItExceptInAMatchOrWithoutAnAnimator) {
    struct Case {
        const char* what;
        Pos saved;
        bool match, animator;
        Pos expected;
    };
    // A match overrides a saved open position. Without an animator the arm is Open, even with both
    // a saved closed position and a match against it.
    for (const Case& c : {Case{"saved open", Pos::Open, false, true, Pos::Open},
                          Case{"saved closed", Pos::Closed, false, true, Pos::Closed},
                          Case{"in a match", Pos::Open, true, true, Pos::Closed},
                          Case{"no animator", Pos::Closed, true, false, Pos::Open}}) {
        PlayerSaveState::current.get().navCompState = int(c.saved);
        MultiplayerSceneManager::inMultiplayer = c.match;
        GameObject* a = GameObject::Create(c.what);
        // Inactive while it is put together, so the control finds its animator and controller when
        // it starts.
        a->SetActive(false);
        if (c.animator) {
            std::vector<std::string> errors;
            a->AddComponent<Animator>()->set_controller(AnimatorController::Load("NavComp Arm", errors));
        }
        auto* n = a->AddComponent<NavCompControl>();
        a->SetActive(true);
        Frames(2);
        EXPECT_EQ(n->State(), c.expected) << c.what;
        if (c.animator) {
            // The animator has to agree with the control's state: NavCompDown belongs to Open and
            // NavCompUp to Closed.
            EXPECT_TRUE(a->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
                c.expected == Pos::Open ? "NavCompDown" : "NavCompUp"))
                << c.what;
        }
    }
    // The flag is static, so it is cleared here or later tests would run as if in a match.
    MultiplayerSceneManager::inMultiplayer = false;
}

TEST_F(NavCompTest, TheWarpTabShowsTheChecklistAndAnnouncesEachFlipOnce) {
    WarpPanel* t = Template<WarpPanel>(Tab::Warp);
    t->rightJustifiedText = Child(t->gameObject(), "Right")->AddComponent<Text>();
    // TemplateButton() returns an inactive button; this tab needs its warp button on from the
    // start.
    TemplateButton(t->gameObject(), "WarpButton")->gameObject()->SetActive(true);
    auto* speaker = t->gameObject()->AddComponent<AudioSource>();
    speaker->playOnAwake = false;
    t->driveAvailable = AudioClip::Create("available", 10);
    t->driveUnavailable = AudioClip::Create("unavailable", 10);
    // Chosen before Start(), because the screen opens on the saved tab.
    PlayerSaveState::current.get().activeNavCompTab = int(Tab::Warp);
    Start();
    auto* tab = Shown<WarpPanel>();
    ASSERT_NE(tab, nullptr);
    // Counts how often this exact clip was started as a one-shot. Clips are compared by identity,
    // not by name.
    auto played = [&](const std::shared_ptr<AudioClip>& clip) {
        int n = 0;
        for (const auto& v : tab->audioSource->oneShots()) n += v.clip == clip ? 1 : 0;
        return n;
    };
    auto right = [&] { return tab->rightJustifiedText->text(); };

    // A new drive: no destination, so only its state on the right and no way to warp.
    EXPECT_EQ(MainText(tab), "Warp Drive: \n<color=red>No warp destination</color>");
    EXPECT_EQ(right(), "<color=red>Offline</color>");
    EXPECT_FALSE(tab->warpButton->interactable);

    warp->state = EngineState::Ready;
    // Sets each check to passing, so that the later steps can fail chosen ones and any change on
    // the tab comes from them.
    warp->destinationCheck = warp->distanceCheck = warp->alignmentCheck = warp->obstructionCheck = true;
    warp->speedCheck = WarpDrive::SpeedCheck::FastEnough;
    warp->denialCheck = 0;
    Seconds(0.6f);
    EXPECT_EQ(MainText(tab), "Warp Drive: \nSpace-Time Curvature:\nAlignment:\nObstructions:\nReal Space Speed:");
    EXPECT_EQ(right(), "Ready\nFlat\nWithin Tolerance\nClear\nSufficient");
    EXPECT_TRUE(tab->warpButton->interactable);
    // The available sound must stay at one play: it marks the change to available, not each
    // refresh that finds the drive available.
    Seconds(1.1f);  // two more refreshes with the same answer
    EXPECT_EQ(played(tab->driveAvailable), 1);
    EXPECT_EQ(played(tab->driveUnavailable), 0);

    registry().loadop = std::make_shared<AsyncOperation>();
    Seconds(0.6f);
    EXPECT_FALSE(tab->warpButton->interactable) << "a mission load is pending";
    registry().loadop.reset();

    // Off the nose: the way ahead is not judged, whatever the obstruction check says.
    warp->alignmentCheck = false;
    warp->speedCheck = WarpDrive::SpeedCheck::NormalTooSlow;
    // The distance check still passes, so it is the denial count of 1 that turns the curvature
    // line red.
    warp->denialCheck = 1;
    Seconds(0.6f);
    EXPECT_EQ(right(),
              "Ready\n<color=red>Too close to large mass</color>\n<color=red>Turn ship to face destination</color>"
              "\n<color=red>Align to target first</color>\n<color=red>Insufficient - Activate Cruise Mode</color>");
    EXPECT_FALSE(tab->warpButton->interactable);
    // Several checks failed in the same refresh, yet the sound plays once, for the single change
    // from available to unavailable.
    EXPECT_EQ(played(tab->driveUnavailable), 1);

    // Losing the destination alone must still rewrite the columns.
    warp->destinationCheck = false;
    Seconds(0.6f);
    EXPECT_EQ(MainText(tab), "Warp Drive: \n<color=red>No warp destination</color>");
    // With no destination the right column shrinks to the drive's state, which is still Ready,
    // matching the one heading left on the other side.
    EXPECT_EQ(right(), "Ready");
    // The drive was already unavailable, so losing the destination as well is not announced again.
    EXPECT_EQ(played(tab->driveUnavailable), 1);
}

// The HUD's warp line names the first check the tab shows failing, in the tab's words and order,
// so a pilot who mends it reads the next one.
TEST_F(NavCompTest, TheHudsWarpLineSaysTheFirstCheckTheTabShowsFailing) {
    using SC = WarpDrive::SpeedCheck;
    // One setting of the drive with the line expected for it. The booleans follow the order of the
    // tab: curvature, alignment, obstructions; speed comes last.
    struct Case {
        EngineState state;
        bool flat, aligned, clear;
        SC speed;
        const char* line;
    };
    // The failing rows peel off one cause at a time. With everything failing the jammed drive is
    // named first; once the drive is Ready the curvature is named, then alignment, obstructions
    // and speed. The two slow speeds differ, as advice to use cruise mode is given only in normal
    // flight.
    const Case cases[] = {
        {EngineState::Ready, true, true, true, SC::FastEnough, "Warp: Ready - press Warp on the nav computer"},
        {EngineState::Jammed, false, false, false, SC::NormalTooSlow, "Warp Drive: <color=red>Jammed</color>"},
        {EngineState::Ready, false, false, false, SC::NormalTooSlow,
         "Space-Time Curvature: <color=red>Too close to large mass</color>"},
        {EngineState::Ready, true, false, false, SC::NormalTooSlow,
         "Alignment: <color=red>Turn ship to face destination</color>"},
        {EngineState::Ready, true, true, false, SC::NormalTooSlow, "Obstructions: <color=red>Obstructed path</color>"},
        {EngineState::Ready, true, true, true, SC::NormalTooSlow,
         "Real Space Speed: <color=red>Insufficient - Activate Cruise Mode</color>"},
        {EngineState::Ready, true, true, true, SC::CruiseTooSlow, "Real Space Speed: <color=red>Insufficient</color>"},
    };
    // Set once for the whole table, so a missing destination or a denial zone cannot hide the
    // check a row is about.
    warp->destinationCheck = true;
    warp->denialCheck = 0;
    for (const Case& c : cases) {
        warp->state = c.state;
        warp->distanceCheck = c.flat;
        warp->alignmentCheck = c.aligned;
        warp->obstructionCheck = c.clear;
        warp->speedCheck = c.speed;
        EXPECT_STREQ(WarpHudLine::LineFor(*warp), c.line);
    }
    // Everything passes but a scene is loading: the button is off, and the line says so.
    warp->speedCheck = SC::FastEnough;
    registry().loadop = std::make_shared<AsyncOperation>();
    EXPECT_STREQ(WarpHudLine::LineFor(*warp), "Warp: <color=red>Wait</color>");
    // Cleared before the denial case, so that the pending load plays no part in it.
    registry().loadop.reset();
    // A warp denial zone reads as the curvature check, as on the tab.
    warp->denialCheck = 1;
    EXPECT_STREQ(WarpHudLine::LineFor(*warp), "Space-Time Curvature: <color=red>Too close to large mass</color>");
    warp->destinationCheck = false;
    EXPECT_STREQ(WarpHudLine::LineFor(*warp), "");
}

TEST_F(NavCompTest, TheLoadoutListsTheFittedWeaponsInFlightAndTheAllowedOnesWhenDockedAndChangesOnlyOnAUserChoice) {
    using T = Weapon::Type;
    Mission* m = AddMission("Test Run", 0, [](Mission*) {});
    // Leaves out two of the ship's six weapons, so the docked lists must be shorter than the
    // ship's own.
    m->allowedWeapons = {T::AutoCannon, T::FlakGun, T::ImageRecMissile, T::SwarmMissile};
    registry().currentMission = m;
    ship->AddComponent<Enemy>()->team = Team::Player;
    auto* env = ship->AddComponent<PlayerEnvironment>();
    auto* ws = ship->AddComponent<WeaponSystem>();
    // Names beginning with G go to the first hard point and the rest to the second, which gives
    // two guns and one launcher.
    for (const char* n : {"Gun L", "Gun R", "Launcher"})
        (n[0] == 'G' ? ws->hardPoint1 : ws->hardPoint2).push_back(Child(ship, n));
    // The kinetic lance and plasma blaster are not allowed by the mission. That leaves the auto
    // cannon and flak gun on the primary list and the seeker and rocket pod on the secondary one.
    for (const char* t : {"AutoCannon", "KineticLance", "PlasmaBlaster", "FlakGun", "SeekerLauncher", "RocketPod"})
        ws->availableWeapons.push_back(TemplateRef{t});
    LoadoutPanel* t = Template<LoadoutPanel>(Tab::Loadout);
    t->primaryLoadout = Child(t->gameObject(), "Primary")->AddComponent<ListBox>();
    t->secondaryLoadout = Child(t->gameObject(), "Secondary")->AddComponent<ListBox>();
    PlayerSaveState::current.get().activeNavCompTab = int(Tab::Loadout);
    Start();
    Seconds(0.6f);
    auto* tab = Shown<LoadoutPanel>();
    ASSERT_NE(tab, nullptr);
    ListBox& primary = *tab->primaryLoadout;
    ListBox& secondary = *tab->secondaryLoadout;
    ASSERT_NE(ws->GetPrimary(), nullptr);
    ASSERT_NE(ws->GetSecondary(), nullptr);
    // The fitted weapons are read from the ship, so the test does not depend on which ones it
    // starts with.
    const std::string fittedPrimary = ws->GetPrimary()->weaponName;
    const std::string fittedSecondary = ws->GetSecondary()->weaponName;
    // Imitates a player's choice: the row is selected silently, then the change event is raised
    // once with its user flag set. Plain set_selectedIndex() stands for a change made by the game.
    auto userPicks = [](ListBox& list, int row) {
        list.SelectIndexWithoutNotify(row);
        list.onSelectionChanged.Raise(list, true);
    };

    // In flight: only what is fitted, and picking it changes nothing.
    EXPECT_EQ(tab->state, LoadoutPanel::EnableState::Disabled);
    EXPECT_EQ(MainText(tab), "Loadout can only be changed while docked");
    EXPECT_EQ(primary.items(), std::vector<std::string>{fittedPrimary});
    EXPECT_EQ(secondary.items(), std::vector<std::string>{fittedSecondary});
    EXPECT_EQ(primary.selectedValue(), fittedPrimary);
    // This is the fitted weapon, picked while the tab is disabled, so no change may begin.
    userPicks(primary, 0);
    EXPECT_FALSE(ws->changingPrimary);

    // Docked: the ship's weapons the mission allows, in the ship's order.
    env->set_Environment(PlayerStartLocation::Dock);
    Seconds(0.6f);
    EXPECT_EQ(tab->state, LoadoutPanel::EnableState::Enabled);
    EXPECT_EQ(MainText(tab), "");
    EXPECT_EQ(primary.items(), (std::vector<std::string>{"Auto Cannon", "Flak Gun"}));
    EXPECT_EQ(secondary.items(), (std::vector<std::string>{"Seeker", "Rocket Pod"}));

    // Only a user's choice of another weapon starts a change.
    const int other = primary.items()[0] == fittedPrimary ? 1 : 0;
    primary.set_selectedIndex(other);  // made by the game, not the player
    EXPECT_FALSE(ws->changingPrimary);
    userPicks(primary, 1 - other);  // the fitted one
    EXPECT_FALSE(ws->changingPrimary);
    // Copied as text because the lists are emptied while the change is running, and the name is
    // needed again afterwards.
    const std::string chosen = primary.items()[size_t(other)];
    // Docked, made by the user and different from the fitted weapon: with the three conditions
    // met, the change starts.
    userPicks(primary, other);
    EXPECT_TRUE(ws->changingPrimary);
    Seconds(0.6f);
    EXPECT_EQ(MainText(tab), "Changing weapon, please wait...");
    // Both lists are emptied, not just the primary one being changed, so no second choice can be
    // made meanwhile.
    EXPECT_TRUE(primary.items().empty());
    EXPECT_TRUE(secondary.items().empty());

    // Long enough for the change to finish, after which the tab is enabled again and its selection
    // follows the newly fitted weapon.
    Seconds(5);
    EXPECT_EQ(ws->GetPrimary()->weaponName, chosen);
    EXPECT_EQ(tab->state, LoadoutPanel::EnableState::Enabled);
    EXPECT_EQ(primary.selectedValue(), ws->GetPrimary()->weaponName);
}

TEST_F(NavCompTest, TheStatusTabListsArmourDrivesAndOnlyTheWeaponsFitted) {
    auto* health = ship->AddComponent<Health>();
    Template<StatusPanel>(Tab::Status);
    PlayerSaveState::current.get().activeNavCompTab = int(Tab::Status);
    Start();
    health->fullHealth = 120;
    // Below zero on purpose: the tab must show 0 instead of -5.
    health->health = -5;
    warp->state = EngineState::Jammed;
    Seconds(0.6f);
    // Builds one row as the tab does. The zero line height keeps the value on the label's line,
    // aligned to the right, and 1em restores the spacing for the next row.
    auto row = [](const char* label, const char* value) {
        return std::string("<align=left>") + label + "<line-height=0>\n<align=right>" + value + "<line-height=1em>\n";
    };
    // No engine, hyper drive or weapon system on this ship: those rows are left out.
    EXPECT_EQ(MainText(Shown<StatusPanel>()),
              row("Current Armor", "0") + row("Maximum Armor", "120") + "\n" + row("Warp Drive", "Jammed") + "\n");
}

TEST_F(NavCompTest, TheSystemTabLeavesAMissionDoesNothingInTheMenuAndTogglesTestingWhereThereIsSome) {
    // The panel stands alone on an object, without a screen or arm, because the test calls its
    // handler directly.
    auto* panel = GameObject::Create("System")->AddComponent<SystemPanel>();
    // Forced to false so that the flag can only be true afterwards because the call set it.
    Config::isInMenu = false;
    panel->OnReturnToMenu();
    EXPECT_TRUE(Config::isInMenu) << "in a mission it goes back to the menu";

    // Through Intro, as the game goes; a second load begun meanwhile could end before it and
    // have its objects swept away when the first one lands.
    ASSERT_TRUE(WaitForScene("Menu2021", 400));
    // A new panel is made for the menu scene, as the first one belonged to the objects before the
    // load.
    panel = GameObject::Create("System")->AddComponent<SystemPanel>();
    // Shadows the fixture's log and starts empty, so the return made from the mission above cannot
    // satisfy or upset the checks below.
    test::LogCapture log;
    panel->OnReturnToMenu();
    Frames(1);
    // Already in the menu, so the handler must not start another return.
    EXPECT_FALSE(log.Contains("GameFlow.ReturnToMenu"));

    auto* testing = FindObjectOfType<ToggleTestingOfControls>();
    ASSERT_NE(testing, nullptr);
    GameObject* menu = testing->menu.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->activeSelf()) << "no test flight to end";
    // Starts a test flight, which hides the menu. The next return then ends that flight by
    // bringing the menu back, again without going through the flow.
    testing->Toggle();
    ASSERT_FALSE(menu->activeSelf());
    panel->OnReturnToMenu();
    EXPECT_TRUE(menu->activeSelf()) << "the test flight ends";
    EXPECT_FALSE(log.Contains("GameFlow.ReturnToMenu"));
}

TEST_F(NavCompTest, TheShippedPlayerShipBuildsItsTabsAndShowsTheLogTabWithTheArmOpen) {
    // Hides the fixture's member of the same name; from here on `screen` is the shipped ship's
    // controller, not the hand-built object.
    NavCompController* screen = ShippedScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->armControl->State(), Pos::Open);
    // The order is part of the check, since the tabs are listed in it.
    EXPECT_EQ(screen->tabIDs, (std::vector<Tab>{Tab::Log, Tab::Objectives, Tab::Warp, Tab::Status, Tab::Loadout,
                                                Tab::Map, Tab::System}));
    EXPECT_EQ(screen->tabMap.size(), 7u);
    ASSERT_NE(Shown<LogPanel>(screen), nullptr);
    EXPECT_EQ(MainText(Shown<LogPanel>(screen)), "No active mission");
    EXPECT_EQ(screen->tabMap[Tab::Warp]->button->label()->text(), "Warp");

    screen->OnClose();
    // Gives the closing swing time to end; right after OnClose() the arm would still be Closing.
    Seconds(1);
    EXPECT_EQ(screen->armControl->State(), Pos::Closed);
}

TEST_F(NavCompTest, TheShippedTabButtonsSitInARowAndEachClickShowsItsTab) {
    NavCompController* screen = ShippedScreen();
    ASSERT_NE(screen, nullptr);
    test::UiDriver ui(world());
    // From the last to the first, so that each click changes the tab shown.
    for (auto id = screen->tabIDs.rbegin(); id != screen->tabIDs.rend(); ++id) {
        // Names the tab by its number if a click fails.
        SCOPED_TRACE(int(*id));
        NavCompTab* tab = screen->tabMap[*id].get();
        auto* rt = tab->button->GetComponent<RectTransform>();
        // The click goes through the UI at the centre of the button instead of calling ShowTab().
        // A button lying over its neighbour would take the click and show the wrong tab.
        ASSERT_TRUE(ui.ClickAt(rt, rt->rect().center()));
        EXPECT_EQ(screen->activePanel.get(), tab);
    }
}

}  // namespace
