/*
 * Checks the cockpit's gauges, text HUD, monitors and cruise button against a player ship whose
 * parts the tests set by hand. A fixture adds two weapons and a gaze target selector to the ship.
 * A test then builds one display from bare child objects, changes engine, weapon, environment or
 * target values, steps frames and reads back the text, colours and sizes. Some displays react the
 * moment the selector's target changes, others at their next frame or timed poll, so the number of
 * frames stepped before a check is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../flight/PlayerShipFixture.h"
#include "cockpit/displays/Bar.h"
#include "cockpit/displays/CruiseModeButton.h"
#include "cockpit/displays/Dial.h"
#include "cockpit/displays/Dials.h"
#include "cockpit/displays/HudScript.h"
#include "cockpit/displays/MonitorHudHelper.h"
#include "cockpit/displays/ShipMonitor.h"
#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/displays/TargetHud.h"
#include "cockpit/displays/TargetMonitor.h"
#include "flight/ExitByButtonPress.h"
#include "flight/Enemy.h"
#include "flight/weapons/Weapon.h"
#include "flight/radarTracked.h"
#include "missions/navcomp/NavCompControl.h"
#include "cockpit/rounds/RoundSystem.h"
#include "flight/Bot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"

using namespace plat;

namespace {

// A warp objective: on the radar, but without a distance.
class WarpObjective : public radarTracked {
public:
    KORVANE_COMPONENT(WarpObjective)
    bool ShowDistance() override { return false; }
};

// The two weapons differ on purpose: the cannon reaches 300 and is left with its default
// ammunition, which the displays show as infinite, while the launcher reaches 500 and holds 3 of 6
// rounds. Tests use the gap between the ranges and the half-full magazine for their expected
// numbers.
class CockpitDisplaysTest : public test::PlayerShipTest {
protected:
    CockpitDisplaysTest() {
        engine->restartTime = 1000;  // a stall lasts
        auto* head = GameObject::Create("Head");
        head->transform()->SetParent(ship->transform(), false);
        gazer = head->AddComponent<TargetByGazing>();
        primary = Fit("Cannon", weapons->hardPoint1weapons);
        secondary = Fit("Launcher", weapons->hardPoint2weapons);
        // Being in a hard point's list does not make a weapon the current one here, so the two
        // current weapons are assigned as well.
        weapons->instantiatedPrimaryWeapon = primary;
        weapons->instantiatedSecondaryWeapon = secondary;
        secondary->ammo = 3;
        secondary->maxAmmo = 6;
        secondary->projectileRange = 500;
        primary->projectileRange = 300;
    }
    // Adds the weapon both as a child of the ship and to the given hard point's list. Choosing it
    // as the current weapon is left to the caller.
    Weapon* Fit(const char* name, std::vector<Ref<Weapon>>& set) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(ship->transform(), false);
        Weapon* w = go->AddComponent<Weapon>();
        set.push_back(w);
        return w;
    }
    // withEnemy: an entity with health; else a bare radar item.
    template <class T = radarTracked>
    T* Item(const char* name, Vector3 where, bool withEnemy = true) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(where);
        // Enemy and Health go on before the tracked component, so they are already present when it
        // is added. Without them the item has no armour to show and no enemy type to be named by.
        if (withEnemy) {
            go->AddComponent<Enemy>()->team = Team::Friend;
            go->AddComponent<Health>();
        }
        return go->AddComponent<T>();
    }
    GameObject* Child(GameObject* parent, const char* name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // A gauge as the dial template builds it, under its position object.
    Dial* MakeDial(Transform*& position, const char* name) {
        // Two objects are nested: the outer one is handed back through the reference as the place
        // of the gauge, and the dial sits beneath it. The panel is given only the outer transform
        // and has to find the dial from there.
        GameObject* at = Child(ship, name);
        position = at->transform();
        GameObject* go = Child(at, "Dial");
        // The dial stays inactive until its image and text fields are filled, so it never wakes
        // with them null.
        go->SetActive(false);
        Dial* d = go->AddComponent<Dial>();
        d->dial = Child(go, "Fill")->AddComponent<Image>();
        d->icon = Child(go, "Icon")->AddComponent<Image>();
        d->text = Child(go, "Text")->AddComponent<Text>();
        go->SetActive(true);
        return d;
    }
    // Same nesting as a dial, but built on an active object: the four parts are assigned after the
    // component is added, so no frame may be stepped until this returns.
    Bar* MakeBar(Transform*& position, const char* name) {
        GameObject* at = Child(ship, name);
        position = at->transform();
        Bar* b = Child(at, "Bar")->AddComponent<Bar>();
        b->continuousBar = Child(b->gameObject(), "Fill")->AddComponent<Image>();
        b->segmentedBar = Child(b->gameObject(), "Segments")->AddComponent<RawImage>();
        b->infinity = Child(b->gameObject(), "Infinity")->AddComponent<Image>();
        b->reloading = Child(b->gameObject(), "Reloading")->AddComponent<Image>();
        return b;
    }
    // Steps until the eighth-frame refresh has just run.
    void Refresh() { Frames(8); }

    // Its set_Target is how the tests choose what the target displays show; null means no target.
    TargetByGazing* gazer;
    Weapon* primary;
    Weapon* secondary;
};

TEST_F(CockpitDisplaysTest, GaugesShowArmourSpeedAmmunitionAndTheTarget) {
    Transform *armorAt, *speedAt, *priAt, *secAt, *targetAt;
    Dial* armor = MakeDial(armorAt, "ArmorPos");
    Dial* speed = MakeDial(speedAt, "SpeedPos");
    Bar* pri = MakeBar(priAt, "PriPos");
    Bar* sec = MakeBar(secAt, "SecPos");
    Dial* target = MakeDial(targetAt, "TargetPos");
    GameObject* panel = Child(ship, "Gauges");
    panel->SetActive(false);
    Dials* dials = panel->AddComponent<Dials>();
    // With creation off the panel has to use the gauges built above, found through the five
    // position objects. They must therefore exist before the panel is activated.
    dials->create = false;
    dials->armorPosition = armorAt;
    dials->speedPosition = speedAt;
    dials->primaryPosition = priAt;
    dials->secondaryPosition = secAt;
    dials->targetPosition = targetAt;
    panel->SetActive(true);
    // A quarter of the full 100 armour, hence the fill of 0.25 below.
    health->health = 25;
    engine->speed = 50;
    Frames(2);
    ASSERT_TRUE(dials->ready());
    EXPECT_FLOAT_EQ(armor->dial->fillAmount(), 0.25f);
    EXPECT_GT(speed->dial->fillAmount(), 0);
    EXPECT_EQ(pri->showing(), Bar::Showing::Infinite);  // the cannon never runs out
    EXPECT_TRUE(pri->infinity->enabled());
    EXPECT_FALSE(pri->continuousBar->enabled());

    // Secondary: one segment per round left, reloading while it cannot fire with rounds left.
    Refresh();
    // With 3 of 6 rounds the strip is scaled to 3 / 6 = 0.5 of its width, and a texture width of 3
    // repeats the segment picture three times across it, so one segment keeps its size as rounds
    // are spent.
    EXPECT_EQ(sec->showing(), Bar::Showing::Segmented);
    EXPECT_FLOAT_EQ(sec->segmentedBar->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(sec->segmentedBar->uvRect.width, 3);
    // A slow rate, a long delay and a shot fired just now together keep the launcher from firing
    // for the rest of the test.
    secondary->fireRate = 0.01f;
    secondary->fireDelay = 100;
    secondary->lastFireTime = Time::time;
    Refresh();
    EXPECT_EQ(sec->showing(), Bar::Showing::Reloading);
    EXPECT_TRUE(sec->reloading->enabled());
    EXPECT_FALSE(sec->segmentedBar->enabled());
    // The launcher is still waiting out its delay, but an empty magazine takes precedence over
    // reloading: the bar goes back to segments, at 0 / 6 = 0 width.
    secondary->ammo = 0;
    Refresh();
    EXPECT_EQ(sec->showing(), Bar::Showing::Segmented);
    EXPECT_FLOAT_EQ(sec->segmentedBar->transform()->localScale().x, 0);

    // The environment text changes at the next eighth frame, not before.
    env->set_Environment(PlayerStartLocation::Warp);
    // The last refresh ended on an eighth frame, so a single further frame must not bring the new
    // text. The check needs both conditions because a hidden label may still hold an old string.
    Frames(1);
    EXPECT_FALSE(speed->text->gameObject()->activeSelf() && speed->text->text() == "WARP");
    Refresh();
    EXPECT_TRUE(speed->text->gameObject()->activeSelf());
    EXPECT_EQ(speed->text->text(), "WARP");
    // The environment has to be plain space again before the stall, so that the label has the
    // engine state to report. An active engine in space leaves nothing to say, and the label is
    // hidden.
    env->set_Environment(PlayerStartLocation::Space);
    engine->set_State(EngineState::Stalled);
    Refresh();
    EXPECT_EQ(speed->text->text(), "STALL");
    engine->set_State(EngineState::Active);
    Refresh();
    EXPECT_FALSE(speed->text->gameObject()->activeSelf());

    // A target: its icon, colour, armour and distance; a warp objective shows no distance.
    radarTracked* friendShip = Item("friend", panel->transform()->position() + Vector3{0, 0, 321.4f});
    friendShip->icon = "FriendIcon";
    friendShip->blipColor = Color::green();
    friendShip->GetComponent<Health>()->health = 60;
    // No frame is stepped between this call and the checks, so the gauge must update from the
    // target change itself. Health 60 of 100 gives 0.6, and the distance 321.4 is shown without
    // decimals as 321.
    gazer->set_Target(friendShip);
    EXPECT_EQ(target->icon->sprite, "FriendIcon");
    EXPECT_EQ(target->dial->color, Color::green());
    EXPECT_FLOAT_EQ(target->dial->fillAmount(), 0.6f);
    EXPECT_EQ(target->text->text(), "321");
    // This item is made without Health, so the armour fill must drop to 0 instead of keeping the
    // 0.6 of the previous target.
    auto* warp = Item<WarpObjective>("warp", Vector3{0, 0, 5000}, false);
    gazer->set_Target(warp);
    EXPECT_FALSE(target->text->gameObject()->activeSelf());
    EXPECT_EQ(target->dial->fillAmount(), 0);

    // Overkill empties the gauge; no target turns it red and empty.
    gazer->set_Target(friendShip);
    // Changing health does not change the target, so the gauge learns of it at its next refresh.
    // -40 of 100 would be a fill of -0.4 and has to be held at 0.
    friendShip->GetComponent<Health>()->health = -40;
    Refresh();
    EXPECT_EQ(target->dial->fillAmount(), 0);
    gazer->set_Target(nullptr);
    EXPECT_EQ(target->dial->color, Color::red());
    EXPECT_FALSE(target->text->gameObject()->activeSelf());
    EXPECT_FALSE(target->icon->enabled());
}

// Follows the order in which the HUD picks its text: an override comes first, then the exit
// message, then the normal readout. The last two steps undo them and expect the readout and its
// alignment to return.
TEST_F(CockpitDisplaysTest, TheTextHudReadsOutTheShipAndGivesWayToOverrides) {
    Text* label = Child(ship, "Hud")->AddComponent<Text>();
    HudScript* hud = label->gameObject()->AddComponent<HudScript>();
    hud->textDisplay = label;
    auto* exit = ship->AddComponent<ExitByButtonPress>();
    Frames(1);
    pm->set_enabled(false);  // the readout shows the values as set here
    engine->set_enabled(false);
    engine->requested_speed = 50;
    engine->speed = 7.4f;
    // The frame length sets the expected rate: 1 / 0.02 s = 50. Speeds are padded to three digits,
    // so 50 reads 050 and 7.4 reads 007.
    Frames(1, 0.02f);
    const std::string& text = label->text();
    EXPECT_EQ(text.substr(0, text.find('\n')), "Spd Req/Act: 050 007") << text;
    EXPECT_NE(text.find("\nPri Ammo: \u221e\nSec Ammo: 3\nLock: No target\nFPS: 50"), std::string::npos)
        << text;
    EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);

    // In cruise the state name takes the place of the speed line, so the text must start with the
    // word and a line break.
    engine->set_State(EngineState::Cruise);
    Frames(1);
    EXPECT_EQ(label->text().substr(0, 7), "Cruise\n");

    // Paused: the frame time is 0 and the rate keeps its last value.
    Frames(1, 0.025f);
    ASSERT_NE(label->text().find("\nFPS: 40"), std::string::npos) << label->text();
    // A zero-length frame would mean dividing by zero, so the 40 from the 0.025 s frame before it
    // (1 / 0.025) must still be shown.
    Frames(1, 0);
    EXPECT_NE(label->text().find("\nFPS: 40"), std::string::npos) << label->text();

    auto* round = GameObject::Create("RoundSystem")->AddComponent<RoundSystem>();
    round->remainingEnemies = 4;
    round->score = 1200;
    // The round system was created after the HUD had started, so Start is called again by hand to
    // let the HUD find it. Its two lines then come just before the frame rate.
    hud->Start();
    Frames(1);
    EXPECT_NE(label->text().find("\nEnemies: 4\nScore: 1200\nFPS: "), std::string::npos);

    exit->returningToMenu = true;
    Frames(1);
    EXPECT_EQ(label->text(), "Exiting to Menu...");
    // The exit flag is still set here, so this shows the override winning over the exit message,
    // and the centred alignment that goes with it.
    hud->OverrideHudText("Wave 3");
    Frames(1);
    EXPECT_EQ(label->text(), "Wave 3");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    // Both the override and the exit flag must be cleared: with the flag left on, the exit message
    // would be shown again in place of the readout.
    hud->CancelHudTextOverride();
    exit->returningToMenu = false;
    Frames(1);
    EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(label->text().substr(0, 7), "Cruise\n");
}

// A weapon's label is white when its current target is in range and it has rounds, grey otherwise.
// The steps change one condition at a time: no target, both in reach, one out of reach, then no
// ammunition.
TEST_F(CockpitDisplaysTest, TheTargetHudGreysWeaponsThatCannotReach) {
    GameObject* hudObj = Child(ship, "TargetHud");
    hudObj->SetActive(false);
    TargetHud* hud = hudObj->AddComponent<TargetHud>();
    hud->healthBar = Child(hudObj, "Own")->AddComponent<Image>();
    hud->targetBar = Child(hudObj, "Target")->AddComponent<Image>();
    hud->pri = Child(hudObj, "Pri")->AddComponent<Text>();
    hud->sec = Child(hudObj, "Sec")->AddComponent<Text>();
    hudObj->SetActive(true);
    Frames(1);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(hud->pri->color, grey);
    // Without a target the bar must have no height, while a target with 50 health gives it a
    // height of 50 units further down.
    EXPECT_EQ(hud->targetBar->rectTransform()->sizeDelta().y, 0);

    // 250 lies inside both ranges, 300 and 500, so both labels turn white. At 400 the cannon falls
    // short and the launcher does not.
    radarTracked* t = Item("t", Vector3{0, 0, 250});
    t->GetComponent<Health>()->health = 50;
    gazer->set_Target(t);
    Frames(1);
    EXPECT_EQ(hud->pri->color, Color::white());
    EXPECT_EQ(hud->sec->color, Color::white());
    EXPECT_FLOAT_EQ(hud->targetBar->rectTransform()->sizeDelta().y, 50);
    t->transform()->set_position(Vector3{0, 0, 400});  // beyond the cannon, within the launcher
    Frames(1);
    EXPECT_EQ(hud->pri->color, grey);
    EXPECT_EQ(hud->sec->color, Color::white());
    // The target is brought to 10, well within both ranges, so the grey launcher label can come
    // only from its empty magazine.
    secondary->ammo = 0;
    t->transform()->set_position(Vector3{0, 0, 10});
    Frames(1);
    EXPECT_EQ(hud->pri->color, Color::white());
    EXPECT_EQ(hud->sec->color, grey);
}

// The name and the first range reading appear at once when the target is set, while later changes
// of distance and armour wait for the monitor's poll.
TEST_F(CockpitDisplaysTest, TheTargetMonitorNamesTheTargetAndPollsItsRange) {
    GameObject* mon = Child(ship, "TargetMonitor");
    mon->SetActive(false);
    TargetMonitor* monitor = mon->AddComponent<TargetMonitor>();
    monitor->target = Child(mon, "Name")->AddComponent<Text>();
    monitor->range = Child(mon, "Range")->AddComponent<Text>();
    monitor->armour = Child(mon, "Armour")->AddComponent<ProgressBar>();
    mon->SetActive(true);
    Frames(1);
    EXPECT_FALSE(monitor->armour->gameObject()->activeSelf());

    radarTracked* bot = Item("bot", Vector3{0, 0, 100});
    // The names are tried in order: a bot's id comes before its display name, a display name is
    // put in capitals, then the enemy type gives a word, and an item with none of these reads as
    // still being scanned.
    bot->gameObject()->AddComponent<Bot>()->id = -3;
    bot->displayName = "ignored";
    radarTracked* named = Item("named", Vector3{0, 0, 100});
    named->displayName = "Relay Station";
    radarTracked* kind = Item("kind", Vector3{0, 0, 100});
    kind->GetComponent<Enemy>()->enemyType = EnemyType::Light;
    radarTracked* unknown = Item("unknown", Vector3{0, 0, 100}, false);
    const std::pair<radarTracked*, const char*> names[] = {{bot, "Pilot -3"},
                                                           {named, "RELAY STATION"},
                                                           {kind, "SCOUT"},
                                                           {unknown, "SCANNING..."},
                                                           {nullptr, "NONE"}};
    for (auto [t, name] : names) {
        gazer->set_Target(t);
        EXPECT_EQ(monitor->targetName(), name);
        EXPECT_EQ(monitor->target->plainText(), std::string("TARGET:\n") + name);
    }

    // 250.6 is rounded to the nearest metre, not cut off, and so reads 251m.
    kind->transform()->set_position(Vector3{0, 0, 250.6f});
    gazer->set_Target(kind);
    EXPECT_EQ(monitor->range->text(), "251m");
    EXPECT_TRUE(monitor->armour->gameObject()->activeSelf());
    EXPECT_EQ(monitor->armour->Max, 100);
    kind->transform()->set_position(Vector3{0, 0, 400});
    kind->GetComponent<Health>()->health = 70;
    // Two frames of 0.05 s are too short for the next poll, so the old range must stand although
    // the target has moved. After four more, 0.3 s in all, the new range and armour must both be
    // in.
    Seconds(0.1f, 0.05f);
    EXPECT_EQ(monitor->range->text(), "251m");  // polled, not every frame
    Seconds(0.2f, 0.05f);
    EXPECT_EQ(monitor->range->text(), "400m");
    EXPECT_EQ(monitor->armour->Value, 70);

    auto* warp = Item<WarpObjective>("warp", Vector3{0, 0, 5000}, false);
    // Setting this target must clear the 400m of the last one and hide the armour bar straight
    // away, without waiting for a poll.
    gazer->set_Target(warp);
    EXPECT_EQ(monitor->range->text(), "");
    EXPECT_FALSE(monitor->armour->gameObject()->activeSelf());
}

// The dock label outranks the engine state, and the stall label blinks with the clock rather than
// with a frame count.
TEST_F(CockpitDisplaysTest, TheShipMonitorBlinksAStallAndShowsTheDock) {
    GameObject* mon = Child(ship, "ShipMonitor");
    mon->SetActive(false);
    ShipMonitor* monitor = mon->AddComponent<ShipMonitor>();
    monitor->engineOrEnvironemtState = Child(mon, "State")->AddComponent<Text>();
    monitor->setSpeed = Child(mon, "Set")->AddComponent<ProgressBar>();
    monitor->actualSpeed = Child(mon, "Actual")->AddComponent<ProgressBar>();
    monitor->armour = Child(mon, "Armour")->AddComponent<ProgressBar>();
    monitor->primaryWeapon = Child(mon, "Pri")->AddComponent<ProgressBar>();
    monitor->secondaryWeapon = Child(mon, "Sec")->AddComponent<ProgressBar>();
    mon->SetActive(true);
    Frames(1);
    EXPECT_FALSE(monitor->primaryWeapon->gameObject()->activeSelf());  // infinite ammunition
    EXPECT_TRUE(monitor->secondaryWeapon->gameObject()->activeSelf());
    EXPECT_EQ(monitor->secondaryWeapon->Value, 3);
    EXPECT_EQ(monitor->secondaryWeapon->Max, 6);

    engine->set_State(EngineState::Stalled);
    std::vector<bool> shown;
    // Eight quarter-second frames span two seconds. The label is on in the first half of each
    // second, so a run at fractions .35, .60, .85 and .10 gives on, off, off, on. Whatever the
    // starting fraction, four of the eight are on.
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.25f);
        const double t = Time::time;
        const bool on = monitor->engineOrEnvironemtState->text() == "<color=#FF0000>STALL</color>";
        EXPECT_EQ(on, t - std::floor(t) < 0.5) << t;
        if (!on) {
            EXPECT_EQ(monitor->engineOrEnvironemtState->text(), "");
        }
        shown.push_back(on);
    }
    // The total guards against a label that is stuck on or off, which a check of single frames
    // states less plainly.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 4);

    env->set_Environment(PlayerStartLocation::Dock);
    for (EngineState s : {EngineState::Stalled, EngineState::Offline, EngineState::Cruise}) {
        engine->set_State(s);
        Frames(1);
        EXPECT_EQ(monitor->engineOrEnvironemtState->text(), "DOCK");
    }
    // The loop left the engine in cruise, so leaving the dock must bring that state back into
    // view.
    env->set_Environment(PlayerStartLocation::Space);
    Frames(1);
    EXPECT_EQ(monitor->engineOrEnvironemtState->text(), "CRUISE");
}

TEST_F(CockpitDisplaysTest, OnAFlatScreenTheMonitorCanvasIsAnOverlayThatGivesWayToTheNavComputer) {
    // Builds a canvas with its helper and returns both, the helper through the reference. The
    // object is active on return, so the helper's hud is already set when it wakes, and the caller
    // adds the nav computer before stepping a frame.
    auto monitorCanvas = [&](const char* name, MonitorHudHelper*& helper) {
        GameObject* mon = Child(ship, name);
        mon->SetActive(false);
        Canvas* canvas = mon->AddComponent<Canvas>();
        helper = mon->AddComponent<MonitorHudHelper>();
        helper->hud = Child(mon, "Hud");
        mon->SetActive(true);
        return canvas;
    };
    auto* nav = Child(ship, "NavComp")->AddComponent<NavCompControl>();
    MonitorHudHelper* helper;
    Canvas* canvas = monitorCanvas("Monitors", helper);
    helper->navComp = nav;
    Frames(1);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // The test never adds a scaler itself, so finding one shows that the helper put it on the
    // canvas. A match of 0.5 weighs width and height equally when the screen's shape differs from
    // 1920 by 1080.
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, (Vector2{1920, 1080}));
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
    GameObject* hud = helper->hud.get();
    EXPECT_TRUE(hud->activeSelf());
    nav->navCompActive = true;
    Frames(1);
    EXPECT_FALSE(hud->activeSelf());
    nav->navCompActive = false;
    Frames(1);
    EXPECT_TRUE(hud->activeSelf());

    // With a headset the canvas stays in the cockpit and the helper goes.
    Headset::Get().SimulateHeadset(true);
    NextFrame();
    MonitorHudHelper* vrHelper;
    Canvas* vrCanvas = monitorCanvas("VrMonitors", vrHelper);
    // A Ref is held because it turns false once its object is destroyed, whereas the plain pointer
    // could not be tested after that. Two frames leave time for the helper to start and be
    // removed.
    Ref<MonitorHudHelper> gone = vrHelper;
    Frames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(vrCanvas->renderMode, RenderMode::WorldSpace);
    EXPECT_EQ(vrCanvas->GetComponent<CanvasScaler>(), nullptr);
}

// Engine and player movement are switched off so that state and speeds stay as each case sets
// them. The button's colour is then a function of state and of speed against the top forward
// speed.
TEST_F(CockpitDisplaysTest, TheCruiseButtonShowsWhetherCruiseIsAtHandAndDipsWhenPressed) {
    GameObject* obj = Child(ship, "CruiseButton");
    obj->SetActive(false);
    auto* button = obj->AddComponent<CruiseModeButton>();
    GameObject* canvas = Child(obj, "Canvas");
    button->buttonCanvas = canvas;
    Image* background = Child(canvas, "Button")->AddComponent<Image>();
    button->buttonBackground = background;
    obj->SetActive(true);
    pm->set_enabled(false);  // the engine keeps the values set here
    engine->set_enabled(false);
    // Kept aside because one of the cases sets the top speed to 0, and the press at the end needs
    // the real value again.
    const float full = engine->maxForwardSpeed;
    struct Case {
        EngineState state;
        float speed, maxSpeed;
        Color colour;
    };
    // Speed matters for an active engine alone: half speed is too slow and full speed is ready.
    // Charging and cruise have colours of their own, and a stalled engine counts as too slow even
    // at full speed.
    const Case cases[] = {
        {EngineState::Active, 0.5f * full, full, button->tooSlow},
        {EngineState::Active, full, full, button->ready},
        {EngineState::Active, 10, 0, button->tooSlow},  // no forward speed: never ready, no division
        {EngineState::Charging, full, full, button->charging},
        {EngineState::Cruise, full, full, button->active},
        {EngineState::Stalled, full, full, button->tooSlow},
    };
    for (const Case& c : cases) {
        engine->set_State(c.state);
        engine->speed = c.speed;
        engine->maxForwardSpeed = c.maxSpeed;
        Frames(1);
        EXPECT_EQ(background->color, c.colour) << int(c.state) << " at " << c.speed;
    }

    // A press at full speed starts the charge; the button dips 1.6 mm and comes back.
    engine->set_State(EngineState::Active);
    engine->speed = full;
    engine->maxForwardSpeed = full;
    button->OnButtonPressed();
    EXPECT_EQ(engine->State(), EngineState::Charging);
    // The frame in which the dip bottoms out is not fixed by the test, so the largest depth over
    // the 20 frames (0.2 s) is kept. It must hit 0.0016 and not overshoot, and the button must be
    // back at 0 by the end.
    float deepest = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1, 0.01f);
        deepest = std::max(deepest, canvas->transform()->localPosition().z);
    }
    EXPECT_NEAR(deepest, 0.0016f, 1e-6f);
    EXPECT_NEAR(canvas->transform()->localPosition().z, 0, 1e-6f);
}

}  // namespace
