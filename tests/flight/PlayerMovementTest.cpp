/*
 * Drives a player ship with simulated sticks and buttons and checks what comes out at the engine,
 * the weapons, the screen fader and the mission. A raw axis is scaled, cut by the dead zone and
 * shaped; PlayerMovement then turns it into speed and steering requests, or uses it to end cruise.
 * Later tests follow the timed sequences after a death or a failed mission, then docking, the
 * static player references and the tutorial displays. Control settings are static, so the tests
 * set the ones they depend on, and a stick or button needs a frame before its effect is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayerShipFixture.h"
#include "core/GameEvents.h"
#include "flight/station/Hanger.h"
#include "flight/RandomBlinker.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/Missions.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {

using test::PlayerShipTest;

// Counts the weapon system's fire calls instead of firing.
class CountingWeapon : public Weapon {
public:
    int fired = 0;
    // Keeps the argument of the latest call, not a history.
    bool haptics = false;
    void Fire(bool aTriggerHaptics) override {
        ++fired;
        haptics = aTriggerHaptics;
    }
};

TEST_F(PlayerShipTest, AxisShapingAppliesSensitivityDeadZoneRampAndSign) {
    struct Row {
        float raw, mul;
        bool ramp;
        int accel;
        float invSensitivity, deadZone, expected;
    };
    // The steps run in a fixed order: sensitivity, cap at 1, dead zone, ramp, sign. With a dead
    // zone of 0.2, a raw 0.6 becomes (0.6 − 0.2) / (1 − 0.2) = 0.5. A raw 0.7 at sensitivity 0.5
    // is 1.4, capped to 1. Ramp setting 1 takes 0.5 down to 0.25, while setting 0 leaves it alone.
    const Row rows[] = {
        {-0.1f, 1, false, 0, 1, 0.2f, 0},       // inside the dead zone
        {-0.6f, 1, false, 0, 1, 0.2f, -0.5f},   // dead zone rescaled, sign of raw kept
        {0.6f, -1, false, 0, 1, 0.2f, -0.5f},   // an inverted binding
        {-0.6f, -1, false, 0, 1, 0.2f, 0.5f},   // both
        {0.3f, 1, false, 0, 0.5f, 0.2f, 0.5f},  // sensitivity first: 0.3 of 0.5 is 0.6
        {0.7f, 1, false, 0, 0.5f, 0.2f, 1},     // beyond the sensitivity: full deflection
        {0.6f, 1, true, 1, 1, 0.2f, 0.25f},     // then the ramp curve of the setting
        {0.6f, 1, true, 0, 1, 0.2f, 0.5f},
        {0.6f, 1, true, 7, 1, 0.2f, 0.5f},  // no curve for that setting: unshaped
        {0, -1, false, 0, 1, 0, 0},
    };
    // Config is static, so each row sets all three values and inherits nothing from the row
    // before.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.raw << " x" << r.mul << " ramp " << r.ramp << r.accel);
        Config::invSensitivity = r.invSensitivity;
        Config::deadZone = r.deadZone;
        Config::accelerationIndex = r.accel;
        EXPECT_NEAR(PlayerMovement::ApplyAdvancedProcessing(r.raw, r.mul, r.ramp), r.expected, 1e-5f);
    }
    // Through the bindings: the ramp shapes yaw but never the speed axis.
    Config::deadZone = 0.2f;
    Config::accelerationIndex = 1;
    // Stick takes yaw, pitch, roll and throttle, in that order.
    Stick(0.6f, 0, 0, 0.6f);
    NextFrame();
    // Both axes read 0.6, which the dead zone turns into 0.5. The ramp then takes yaw to 0.25 and
    // leaves the speed axis at 0.5.
    EXPECT_NEAR(PlayerMovement::GetAxisValue(ShipControl::Yaw), 0.25f, 1e-5f);
    EXPECT_NEAR(PlayerMovement::GetAxisValue(ShipControl::Speed), 0.5f, 1e-5f);
    EXPECT_EQ(PlayerMovement::GetAxisValue(ShipControl::StrafeRight), 0);  // in no scheme
}

TEST_F(PlayerShipTest, TimedOnsetBringsAStickInOverTimeAccel) {
    Config::timeAccel = 0.5f;
    // The caller keeps the moment at which the stick left its rest. Zero means at rest, so an axis
    // that is to ramp on its own needs a variable of its own.
    float start = 0;
    EXPECT_EQ(PlayerMovement::ApplyTimedAccel(0.8f, start), 0);  // first deflected frame
    EXPECT_GT(start, 0);
    Seconds(0.25f, 0.01f);
    // 0.25 s of the 0.5 s onset have passed, so half of 0.8 comes through.
    EXPECT_NEAR(PlayerMovement::ApplyTimedAccel(0.8f, start), 0.4f, 0.01f);
    Seconds(0.26f, 0.01f);
    // At 0.51 s the onset is over and the value passes unchanged, not merely close to it.
    EXPECT_EQ(PlayerMovement::ApplyTimedAccel(0.8f, start), 0.8f);
    EXPECT_EQ(PlayerMovement::ApplyTimedAccel(0, start), 0);  // released: the ramp starts over
    EXPECT_EQ(start, 0);
    EXPECT_EQ(PlayerMovement::ApplyTimedAccel(0.8f, start), 0);
    // An onset time of 0 switches the ramp off: the first deflected frame already gets the full
    // value.
    Config::timeAccel = 0;
    EXPECT_EQ(PlayerMovement::ApplyTimedAccel(0.8f, start), 0.8f);
}

TEST_F(PlayerShipTest, ThrottleModesSetTheDesiredSpeed) {
    // In this mode the stick is a rate, not a position: held fully forward it adds one full range
    // per second, so 0.5 s gives about 0.5.
    Config::SetThrottle(int(ThrottleAction::Off));
    Stick(0, 0, 0, 1);
    Seconds(0.5f, 0.01f);
    EXPECT_NEAR(pm->desired_speed, 0.5f, 0.02f);
    Seconds(0.6f, 0.01f);
    EXPECT_EQ(pm->desired_speed, 1);  // full range per second, at most 1
    Stick(0, 0, 0, -1);
    // From 1, a second at full rate reaches 0. The extra 0.2 s shows that the speed stops there
    // and does not turn negative.
    Seconds(1.2f, 0.01f);
    EXPECT_EQ(pm->desired_speed, 0);

    struct Row {
        ThrottleAction mode;
        float axis, desired;
    };
    // In these modes the stick is the speed itself. FullRange maps −1..1 onto 0..1, so 0.5 gives
    // (0.5 + 1) / 2 = 0.75. ForwardOnly passes the axis through, negative values included.
    const Row rows[] = {
        {ThrottleAction::FullRange, 0, 0.5f},      {ThrottleAction::FullRange, 1, 1},
        {ThrottleAction::FullRange, -1, 0},        {ThrottleAction::FullRange, 0.5f, 0.75f},
        {ThrottleAction::ForwardOnly, 0.3f, 0.3f}, {ThrottleAction::ForwardOnly, -0.4f, -0.4f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.mode) << " " << r.axis);
        Config::SetThrottle(int(r.mode));
        Stick(0, 0, 0, r.axis);
        Frames(2);
        EXPECT_NEAR(pm->desired_speed, r.desired, 1e-5f);
        EXPECT_NEAR(engine->requested_speed_percentage, r.desired, 1e-5f);
    }
}

TEST_F(PlayerShipTest, CruiseEndsOnAStickAboveHalfOrOnTheThrottle) {
    struct Row {
        ThrottleAction mode;
        float roll, throttle;
        EngineState after;
        const char* sound;  // the exit sound, when cruise ends with one
    };
    // Roll ends cruise in either direction once it is past half, and with the exit sound; ending
    // it by throttle is silent. In the Off mode the throttle rests at 0, so it is a pull back past
    // half that counts, not a low reading.
    const Row rows[] = {
        {ThrottleAction::FullRange, 0.6f, 1, EngineState::Active, "exitCruise"},
        {ThrottleAction::FullRange, -0.6f, 1, EngineState::Active, "exitCruise"},
        {ThrottleAction::FullRange, 0.4f, 1, EngineState::Cruise, ""},
        {ThrottleAction::FullRange, 0, 0.9f, EngineState::Active, ""},  // throttle below 95 %: no sound
        {ThrottleAction::ForwardOnly, 0, 0.94f, EngineState::Active, ""},
        {ThrottleAction::ForwardOnly, 0, 1, EngineState::Cruise, ""},
        {ThrottleAction::Off, 0, -0.6f, EngineState::Active, ""},
        {ThrottleAction::Off, 0, -0.4f, EngineState::Cruise, ""},
    };
    auto* source = ship->GetComponent<AudioSource>();
    engine->oneShotAudio = source;
    engine->exitCruiseSound = AudioClip::Create("exitCruise", 0.5f);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.mode) << " roll " << r.roll << " throttle " << r.throttle);
        Config::SetThrottle(int(r.mode));
        Stick(0, 0, r.roll, r.throttle);
        // This frame brings the stick values in, and its own update may change the state or play a
        // sound. Cruise and the empty clip are therefore set up after it, and the one Update
        // called by hand gives the result.
        NextFrame();
        source->Stop();
        source->clip = nullptr;
        engine->set_State(EngineState::Cruise);
        engine->speed = 400;
        pm->Update();
        EXPECT_EQ(engine->State(), r.after);
        // The clip was cleared before the update, so an empty name means that no sound was
        // started.
        EXPECT_EQ(source->clip ? source->clip->name() : "", r.sound);
    }
}

TEST_F(PlayerShipTest, SteeringIsDampedBySquaredFactorWhileSlowingFromCruise) {
    Config::SetThrottle(int(ThrottleAction::FullRange));
    Stick(1, -1, 1, 1);
    NextFrame();
    // 300 lies half way between 200 and 400, and (1 − 0.5)² = 0.25 of the steering is left. At 400
    // nothing is left, and at 201 the damping has ended altogether.
    for (auto [speed, factor] : {std::pair{300.0f, 0.25f}, {201.0f, 1.0f}, {400.0f, 0.0f}}) {
        SCOPED_TRACE(speed);
        // The state is already Active while the speed is still a cruise speed: this is the stretch
        // after cruise has ended and before the ship has slowed down.
        engine->set_State(EngineState::Active);
        engine->speed = speed;
        pm->Update();
        EXPECT_NEAR(engine->requested_yaw, factor, 1e-4f);
        EXPECT_NEAR(engine->requested_pitch, -factor, 1e-4f);
        EXPECT_NEAR(engine->requested_roll, -factor, 1e-4f);  // a right roll control rolls right
        EXPECT_EQ(engine->requested_strafe_rl, 0);
    }
}

TEST_F(PlayerShipTest, CruiseControlTogglesCruiseOnItsPress) {
    engine->speed = 200;
    Stick(0, 0, 0, 1);
    Config::SetThrottle(int(ThrottleAction::FullRange));
    Button(kCruise, true);
    NextFrame();
    EXPECT_EQ(engine->State(), EngineState::Charging);
    NextFrame();  // held, not pressed again
    EXPECT_EQ(engine->State(), EngineState::Charging);
    // The release gets a frame of its own; without it the button would look held throughout and
    // the next press would not count. That second press comes while the engine is still charging
    // and calls the charge off.
    Button(kCruise, false);
    NextFrame();
    Button(kCruise, true);
    NextFrame();
    EXPECT_EQ(engine->State(), EngineState::Active);
}

TEST_F(PlayerShipTest, GunsFireUnlessDeadJumpingOrCruising) {
    struct Row {
        const char* what;
        std::function<void()> set;
        bool fires;
    };
    // Each row changes one thing from a state in which the guns may fire, so a refusal can be put
    // down to that one thing.
    const Row rows[] = {
        {"active", [] {}, true},
        {"charging", [this] { engine->set_State(EngineState::Charging); }, true},
        {"cruise", [this] { engine->set_State(EngineState::Cruise); }, false},
        {"dead", [this] { health->health = 0; }, false},
        {"warp", [this] { warp->state = EngineState::Active; }, false},
        {"hyper", [this] { hyper->state = EngineState::Active; }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Everything a row can change is put back first; otherwise the dead ship of one row would
        // also block the guns in the rows after it.
        engine->set_State(EngineState::Active);
        health->health = 100;
        warp->state = hyper->state = EngineState::Offline;
        r.set();
        EXPECT_EQ(guns->CanFire(), r.fires);
    }
    // Primary every frame it is held, secondary once per press.
    auto* gun = GameObject::Create("Gun")->AddComponent<CountingWeapon>();
    auto* launcher = GameObject::Create("Launcher")->AddComponent<CountingWeapon>();
    weapons->hardPoint1weapons = {gun};
    weapons->hardPoint2weapons = {launcher};
    // The last row left the hyper drive active, which would keep the guns silent.
    hyper->state = EngineState::Offline;
    engine->set_State(EngineState::Charging);
    Button(kPrimary, true);
    Button(kSecondary, true);
    // The buttons are never released, so three frames give three primary shots but one secondary.
    Frames(3);
    EXPECT_EQ(gun->fired, 3);
    EXPECT_TRUE(gun->haptics);
    EXPECT_EQ(launcher->fired, 1);
    engine->set_State(EngineState::Cruise);
    // The primary button is still down; cruise alone keeps the count at 3.
    Frames(2);
    EXPECT_EQ(gun->fired, 3);
}

TEST_F(PlayerShipTest, KilledFadesToBlackAndLeavesForTheMenuAfterFourSeconds) {
    // The fade takes 3 s, so alpha is about 0.97 at 2.9 s and full at 3.1 s. The return to the
    // menu follows at 4 s, which leaves the screen black for the last second.
    pm->OnPlayerKilled();
    Seconds(2.9f, 0.01f);
    EXPECT_TRUE(fader->isFading);
    EXPECT_NEAR(fader->fadeMaterial.color().a, 2.9f / 3, 0.02f);
    EXPECT_EQ(fader->fadeMaterial.color().r, 0);
    Seconds(0.2f, 0.01f);
    EXPECT_EQ(fader->fadeMaterial.color().a, 1);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 0);
    Seconds(1.0f, 0.01f);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
    EXPECT_TRUE(fader->isFading);  // still covered
    // A failure reported after the death does not end the mission a second time.
    pm->OnMissionFailed("late");
    // A failure has its own exit after 7 s. The 8 s that follow are long enough for a second
    // return to show up, had one been scheduled.
    Seconds(8, 0.05f);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
}

// A death's handlers run in rounds: the mission's, then the match's score, then the ship's death
// sequence, whatever the order in which they subscribed.
TEST_F(PlayerShipTest, ADeathReachesTheMissionThenTheScoreThenTheDeathSequence) {
    std::vector<std::string> order;
    ShipDiedEvent& died = GameEvents::Get().shipDied;
    // Subscribed in the reverse of the expected order, so a result in the right order must come
    // from the rounds and not from who subscribed first.
    plat::Subscription late = died.aftermath.Add([&](const ShipDeath&) { order.push_back("aftermath"); });
    plat::Subscription score = died.scoring.Add([&](const ShipDeath&) {
        order.push_back("scoring");
        // The pending ExitToMenu call is the sign that the ship's death sequence has begun, so it
        // must not be there yet in this round.
        EXPECT_FALSE(pm->IsInvoking("ExitToMenu")) << "the death sequence started before the score";
    });
    // The registry's stage hears the player's death before either.
    Missions::Init();
    auto mission = std::make_unique<Mission>();
    mission->title = "Probe";
    auto first = std::make_unique<MissionStage>();
    first->sceneName = "Probe";
    MissionStage* stage = mission->AddNextStage(std::move(first));
    // The mission finds its current stage by this id; the new stage has to be the current one to
    // hear of the death.
    mission->stageID = stage->id;
    // The registry gets a plain pointer while this test's unique_ptr keeps the ownership.
    Missions::instance->currentMission = mission.get();
    plat::Subscription heard = stage->onPlayerKilled.Add([&](MissionStage*) {
        order.push_back("mission");
        EXPECT_FALSE(pm->IsInvoking("ExitToMenu")) << "the death sequence started before the mission heard";
    });

    // The ship must count as the player's for the mission's stage to hear its death.
    health->thisTeam = Team::Player;
    // Goes through the real damage path, with 10 more than the ship has left, and not through a
    // direct call of the death handler.
    health->OnDamage(health->health + 10, Team::Enemy, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"mission", "scoring", "aftermath"}));
    EXPECT_TRUE(pm->IsInvoking("ExitToMenu"));
    // A second hit on the dead ship starts nothing again.
    health->OnDamage(10, Team::Enemy, 0);
    EXPECT_EQ(order.size(), 3u);
    // Cleared before the mission is destroyed at the end of the test; the static registry would
    // otherwise keep pointing at it.
    Missions::instance->currentMission = nullptr;
}

TEST_F(PlayerShipTest, KilledInAMatchSpectatesAfterFourSeconds) {
    MultiplayerSceneManager::inMultiplayer = true;
    auto* match = GameObject::Create("Match")->AddComponent<MultiplayerSceneManager>();
    GameObject* view = GameObject::Create("Spectator View");
    view->SetActive(false);
    match->spectator = view;
    pm->OnPlayerKilled();
    // In a match the delayed call is placed on the scene manager, in place of the ship's exit to
    // the menu.
    EXPECT_TRUE(match->IsInvoking("Spectate"));
    Seconds(3.9f, 0.01f);
    EXPECT_FALSE(view->activeSelf());
    Seconds(0.2f, 0.01f);
    EXPECT_TRUE(view->activeSelf()) << "the spectator view";
    // 5.1 s after the death: well past the moment at which single player would have left for the
    // menu. The ship's own fader stays black.
    Seconds(1, 0.05f);
    EXPECT_EQ(fader->fadeMaterial.color().a, 1);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 0);
}

TEST_F(PlayerShipTest, KilledDoesNothingOnADisabledComponent) {
    pm->set_enabled(false);
    // The handler is called directly, so it has to check for itself that the component is enabled.
    // The 5 s afterwards cover the 4 s after which an exit would come.
    pm->OnPlayerKilled();
    Seconds(5, 0.05f);
    EXPECT_FALSE(fader->isFading);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 0);
}

TEST_F(PlayerShipTest, MissionFailedShowsTheReasonTurnsGreyAndLeavesAtSevenSeconds) {
    auto* panel = GameObject::Create("Failed");
    panel->transform()->SetParent(ship->transform(), false);
    auto* reason = GameObject::Create("Reason")->AddComponent<Text>();
    reason->transform()->SetParent(panel->transform(), false);
    // The panel starts hidden, as OnMissionFailed is what has to show it along with the reason.
    panel->SetActive(false);
    pm->missionFailedText = panel;
    pm->failureReason = reason;

    pm->OnMissionFailed("The freighter was lost");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(reason->text(), "The freighter was lost");
    // The fade to grey starts 1 s after the failure and takes 4 s. At 4.05 s alpha is 3.05 / 4 ≈
    // 0.76, and it is full from 5 s on.
    Seconds(0.95f, 0.01f);
    EXPECT_FALSE(fader->isFading);
    Seconds(0.1f, 0.01f);
    EXPECT_TRUE(fader->isFading);
    Seconds(3.0f, 0.01f);  // 4.05 s: three quarters of the way to grey
    EXPECT_NEAR(fader->fadeMaterial.color().a, 0.76f, 0.03f);
    EXPECT_EQ(fader->fadeMaterial.color().r, 0.5f);
    Seconds(1.0f, 0.01f);
    EXPECT_EQ(fader->fadeMaterial.color().a, 1);
    Seconds(1.8f, 0.01f);  // 6.85 s
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 0);
    pm->OnPlayerKilled();  // dying now neither fades to black nor leaves twice
    Seconds(0.3f, 0.01f);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
    // 12.15 s after the failure. A second exit started by the death at 6.85 s would have come at
    // about 10.85 s.
    Seconds(5, 0.05f);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
    EXPECT_EQ(fader->fadeMaterial.color().r, 0.5f);
}

TEST_F(PlayerShipTest, HangerTriggerDocksOnlyWhenAllowed) {
    auto* hangerObject = GameObject::Create("Hangar");
    hangerObject->set_tag("Hanger");
    auto* trigger = hangerObject->AddComponent<SphereCollider>();
    trigger->set_isTrigger(true);
    Hanger* hanger = hangerObject->AddComponent<Hanger>();
    int changes = 0;
    auto listening = env->onEnvironmentChanged.Add([&](PlayerEnvironment*) { ++changes; });

    // The tag is right but docking is not allowed; next it is allowed but the tag is wrong. Both
    // conditions are needed.
    env->OnTriggerEnter(*trigger);
    EXPECT_EQ(env->Environment(), PlayerStartLocation::Space);
    EXPECT_FALSE(hanger->docking);

    env->canDock = true;
    hangerObject->set_tag("Untagged");
    env->OnTriggerEnter(*trigger);
    EXPECT_EQ(env->Environment(), PlayerStartLocation::Space);

    hangerObject->set_tag("Hanger");
    env->OnTriggerEnter(*trigger);
    EXPECT_EQ(env->Environment(), PlayerStartLocation::Dock);
    EXPECT_TRUE(hanger->docking);
    EXPECT_EQ(engine->State(), EngineState::Docking);
    env->OnTriggerEnter(*trigger);  // already docked
    // Leaving the trigger puts the ship back in space. Two changes in all, one in and one out,
    // show that the repeated entry was not announced.
    env->OnTriggerExit(*trigger);
    EXPECT_EQ(env->Environment(), PlayerStartLocation::Space);
    EXPECT_EQ(changes, 2);
}

TEST_F(PlayerShipTest, SingletonPointsAtTheShipUntilItGoes) {
    EXPECT_EQ(PlayerSingleton::player.get().get(), ship);
    EXPECT_EQ(PlayerSingleton::playerTransform.get().get(), ship->transform());
    auto* second = GameObject::Create("Other");
    // The newer ship takes over the static references while the first still exists, and this is
    // logged.
    second->AddComponent<PlayerSingleton>();
    EXPECT_TRUE(log.Contains("Player singleton was not null"));
    Destroy(second);
    // Destruction is carried out during the frame, so the reference is read after it.
    Frames(1);
    EXPECT_EQ(PlayerSingleton::player.get().get(), nullptr);  // the newest ship held it
    Destroy(ship);
    Frames(1);
    EXPECT_EQ(PlayerSingleton::player.get().get(), nullptr);
}

TEST_F(PlayerShipTest, RadarBlinkerIsTheFirstBlinkerUnderTheShip) {
    EXPECT_EQ(PlayerSingleton::radarBlinker.get().get(), nullptr);  // this ship has none
    auto* ship2 = GameObject::Create("Ship2");
    auto* panel = GameObject::Create("Radar");
    panel->transform()->SetParent(ship2->transform(), false);
    auto* light = GameObject::Create("Warning");
    light->transform()->SetParent(panel->transform(), false);
    // The search for the blinker has to include inactive objects, or a light that happens to be
    // off would be missed.
    light->SetActive(false);  // the light is off between blinks
    auto* blinker = light->AddComponent<RandomBlinker>();
    // A blinker outside the ship, there to show that the search is limited to the ship's own
    // children.
    GameObject::Create("Elsewhere")->AddComponent<RandomBlinker>();
    // The singleton is added last, so the blinker is already under the ship when it looks for one.
    ship2->AddComponent<PlayerSingleton>();
    EXPECT_EQ(PlayerSingleton::radarBlinker.get().get(), blinker);
    Destroy(ship2);
    Frames(1);
    EXPECT_EQ(PlayerSingleton::radarBlinker.get().get(), nullptr);
}

TEST_F(PlayerShipTest, TutorialShowsTheTipsAndWithAHeadsetTheHelpAndMotionObjects) {
    using CT = Config::ControllerType;
    // The help needs a headset and a scheme other than Virtual; the motion objects need a headset
    // and the Motion scheme. The tips appear in all five rows.
    struct Row {
        bool vr;
        CT scheme;
        bool help, motionObjects;
    } rows[] = {
        {false, CT::Gamepad, false, false}, {true, CT::Gamepad, true, false},
        {true, CT::Virtual, false, false},  {true, CT::Motion, true, true},
        {false, CT::Motion, false, false},
    };
    auto* singleton = ship->GetComponent<PlayerSingleton>();
    auto* tips = GameObject::Create("ToolTips");
    auto* help = GameObject::Create("ControlHelp");
    auto* hands = GameObject::Create("HandHints");
    singleton->toolTipDisplay = tips;
    singleton->controlHelp = help;
    singleton->enableInTutorial = {hands, Ref<GameObject>()};  // a lost entry is skipped
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.vr << " scheme " << int(r.scheme));
        // Everything is hidden again before each row, because an object shown by the previous row
        // would otherwise pass for one shown by this row.
        for (GameObject* go : {tips, help, hands}) go->SetActive(false);
        Headset::Get().SimulateHeadset(r.vr);
        Config::motionControllers = r.scheme;
        singleton->OnTutorial();
        EXPECT_TRUE(tips->activeSelf());
        EXPECT_EQ(help->activeSelf(), r.help);
        EXPECT_EQ(hands->activeSelf(), r.motionObjects);
    }
}

}  // namespace
