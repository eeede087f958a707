// The mission scene manager: dressing the game's own transit and station scenes for a stage,
// the transit scene loading the next stage behind a white fade, the mission clock, the test
// start, and a second manager in a scene.
#include <gtest/gtest.h>

#include <vector>

#include "cockpit/camera/ScreenFader.h"
#include "core/AutoCpuGpuSpeed.h"
#include "flight/SituationalMusic.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/CurrentLocation.h"
#include "missions/MissionSceneManager.h"
#include "support/MissionTestSupport.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"
#include "support/TempContent.h"

namespace {

// Runs missions through the full scenes "In Warp" and "Base" with no headset simulated. The tests
// check how the ship's drives, position and surroundings are set for a stage.
class MissionSceneSetUpTest : public test::MissionsTest {
protected:
    MissionSceneSetUpTest() {
        plat::Headset::Get().SimulateHeadset(false);
        NextFrame();
    }
    // Looks the ship up at each call. A pointer kept across a scene load would belong to the old
    // scene, so tests call this again after each arrival.
    static plat::GameObject* Ship() { return PlayerSingleton::player.get().get(); }
    // `start` decides where and how the ship begins; `env` is what PlayerEnvironment reports and
    // what makes a scene a transit. They can differ: an arrival from warp has Warp and Space.
    static MissionStage* Stage(Mission* m, const char* scene, PlayerStartLocation start,
                               PlayerStartLocation env) {
        MissionStage* s = AddStage(m, scene);
        s->start = start;
        s->environment = env;
        return s;
    }
};

using L = PlayerStartLocation;

TEST_F(MissionSceneSetUpTest, AWarpStageHoldsTheShipThenLoadsTheArrivalBehindAWhiteFade) {
    Mission* m = AddMission("Jump", 0, [](Mission* mm) {
        Stage(mm, "In Warp", L::Warp, L::Warp);
        Stage(mm, "Base", L::Warp, L::Space);
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("In Warp"));
    // Base for the two timings below, taken as soon as the transit scene is active.
    const double started = plat::Time::time;
    NextFrame();  // the scene starts
    plat::GameObject* ship = Ship();
    ASSERT_NE(ship, nullptr);
    // In transit only the warp drive is running: the hyperdrive waits at Ready and the normal
    // engine is off.
    EXPECT_EQ(ship->GetComponent<WarpDrive>()->state, EngineState::Active);
    EXPECT_EQ(ship->GetComponent<HyperDrive>()->state, EngineState::Ready);
    EXPECT_EQ(ship->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_EQ(ship->GetComponent<PlayerEnvironment>()->Environment(), L::Warp);
    ScreenFader* fader = ship->GetComponentInChildren<ScreenFader>(true);
    ASSERT_NE(fader, nullptr);
    // The scene's own transit colour, softer than the white a scene gets by default: a full white
    // cover cut to dark space at the arrival glared.
    MissionSceneManager* manager = MissionSceneManager::instance.get().get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(fader->fadeColor, manager->transitColour);
    const plat::Color c = manager->transitColour;
    // Full white adds up to 3.0, so a sum under 2.5 proves the cover is visibly dimmer.
    EXPECT_LT(c.r + c.g + c.b, 2.5f);

    // 1.5 s in, the next stage's scene loads with its activation held until it is 90% built.
    while (!registry().loadop) NextFrame();
    // The slack of 0.05 s is between three and four frames at 72 frames a second.
    EXPECT_NEAR(plat::Time::time - started, 1.5, 0.05);
    // A shared pointer of the test's own, so the operation can still be read whatever the registry
    // does with its copy.
    std::shared_ptr<plat::AsyncOperation> op = registry().loadop;
    while (op->progress < 0.9f) NextFrame();
    // Gives the game one frame to notice the 90% and begin the fade. The old scene must still be
    // active, with activation held back.
    NextFrame();
    EXPECT_FALSE(op->allowSceneActivation);
    EXPECT_EQ(ActiveScene(), "In Warp");
    Seconds(0.25f);
    EXPECT_TRUE(fader->isFading);
    // The fade lasts 0.45 s, so after 0.25 s its alpha should be about 0.56. The tolerance allows
    // for the frame in which it began.
    EXPECT_NEAR(fader->fadeMaterial.color().a, 0.25f / 0.45f, 0.1f);
    EXPECT_EQ(ActiveScene(), "In Warp");
    ASSERT_TRUE(WaitForScene("Base", 60));
    // 1.5 s of waiting and 0.45 s of fading make 1.95 s, and loading adds a little; 1.8 to 2.4 s
    // is accepted.
    EXPECT_NEAR(plat::Time::time - started, 2.1, 0.3);

    // Out of the warp: on the warp arrival point, drive ready, engine on at full speed.
    NextFrame();
    ship = Ship();
    ASSERT_NE(ship, nullptr);
    // The second stage starts from Warp, so the ship is placed at the arrival point of "Base",
    // 3000 units back along z.
    EXPECT_EQ(ship->transform()->position(), (plat::Vector3{0, 0, -3000}));
    EXPECT_EQ(ship->GetComponent<WarpDrive>()->state, EngineState::Ready);
    Engine* engine = ship->GetComponent<Engine>();
    EXPECT_EQ(engine->State(), EngineState::Active);
    EXPECT_NEAR(engine->speed, engine->maxForwardSpeed, 1);
    EXPECT_EQ(ship->GetComponent<PlayerEnvironment>()->Environment(), L::Space);
}

// Uses the same "Base" scene as the warp arrival, but with a Dock start the ship sits at another
// point and does not move.
TEST_F(MissionSceneSetUpTest, ADockStartPutsTheShipInTheHangarAtRest) {
    int starts = 0;
    Mission* m = AddMission("Dock", 0, [&](Mission* mm) {
        Stage(mm, "Base", L::Dock, L::Space)->onStart.AddPermanent([&](MissionStage*) { ++starts; });
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Base"));
    Frames(2);
    plat::GameObject* ship = Ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->transform()->position(), (plat::Vector3{0, 0, -40}));
    Engine* engine = ship->GetComponent<Engine>();
    EXPECT_EQ(engine->State(), EngineState::Active);
    // The engine is Active in both kinds of start. Only the speed tells them apart: almost nothing
    // here, full forward speed after a warp.
    EXPECT_LT(engine->speed, 1);
    EXPECT_EQ(ship->GetComponent<HyperDrive>()->state, EngineState::Ready);
    // The stage's start event must come exactly once, even though two frames have run.
    EXPECT_EQ(starts, 1);
}

// Small scenes of their own, and the clock.
class MissionClockTest : public test::MissionsTest {
protected:
    // Writes three bare scenes: B with one manager, Twice with two, and Fake with a start
    // component but no manager. `content` is already built when this body runs, since members are
    // initialised first.
    MissionClockTest() {
        content.Write("scenes/B.json",
                      R"({"objects": [{"name": "M", "components": [{"type": "MissionSceneManager"}]}]})");
        content.Write("scenes/Twice.json", R"({"objects": [
            {"name": "M1", "components": [{"type": "MissionSceneManager"}]},
            {"name": "M2", "components": [{"type": "MissionSceneManager"}]}]})");
        // The missionName has to match the name given to AddMission in the test, or the component
        // has no mission to start.
        content.Write(
            "scenes/Fake.json",
            R"({"objects": [{"name": "F", "components": [{"type": "FakeMissionStart", "missionName": "Faked"}]}]})");
    }
    test::TempContent content;
};

// Checks order, timing and count of the events on the manager's clock, then that a change of stage
// in the same scene drops what was still pending.
TEST_F(MissionClockTest, TimedEventsFireOnceInTheFirstFrameAfterTheirTimeAndRecurringOnesPerCycle) {
    std::vector<std::pair<int, double>> fired;
    Mission* m = AddMission("Clock", 0, [&](Mission* mm) {
        AddStage(mm, "B")->onTimedEvent.AddPermanent(
            [&](MissionStage*, int id) { fired.emplace_back(id, plat::Time::time); });
        // This stage has no scene name, so it starts in place. It records ids as negative numbers,
        // so an event delivered to the wrong stage would be told apart.
        AddStage(mm, "")->onTimedEvent.AddPermanent(
            [&](MissionStage*, int id) { fired.emplace_back(-id, 0); });
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("B"));
    MissionSceneManager* clock = MissionSceneManager::instance.get().get();
    ASSERT_NE(clock, nullptr);
    const double t0 = plat::Time::time;
    // The length of one frame, which is the latest an event may be.
    const float dt = 1.0f / 72;
    clock->AddTimedEvent(10, 1);
    clock->AddTimedEvent(10.5f, 2);
    // First due at 1 s, then three repeats 2 s apart: 1, 3, 5 and 7 s, four events in all with id
    // 3.
    clock->AddTimedEvent(1, 3, 2, 3);
    // Runs past the last due time, 10.5 s, with room for a stray extra event to show.
    Seconds(12);
    std::vector<int> ids;
    for (auto [id, t] : fired) ids.push_back(id);
    // The events come by due time and not by the order they were added: the one added last fires
    // first.
    EXPECT_EQ(ids, (std::vector<int>{3, 3, 3, 3, 1, 2}));
    const double due[] = {1, 3, 5, 7, 10, 10.5};
    // The bound of 6 keeps the index inside `due` if too many events fired. Too few are caught by
    // the comparison of ids above.
    for (size_t i = 0; i < fired.size() && i < 6; ++i) {
        // Strictly later than the due time, but by no more than a frame; the 1e-6 absorbs
        // rounding.
        EXPECT_GT(fired[i].second - t0, due[i]) << i;
        EXPECT_LE(fired[i].second - t0, due[i] + dt + 1e-6) << i;
    }
    EXPECT_EQ(clock->PendingTimedEvents(), 0);

    // A stage that starts in place does not inherit the old stage's pending events.
    clock->AddTimedEvent(1, 4);
    registry().NextStage();
    Seconds(2);
    // Still the six from before: event 4 reached neither the old stage nor, as -4, the new one.
    EXPECT_EQ(fired.size(), 6u);
    // No scene was loaded, so the same manager now serves the second stage.
    EXPECT_EQ(m->currentStage()->sceneManager.get(), clock);
}

TEST_F(MissionClockTest, AFakeStartMakesTheMissionCurrentAndPlaysStageOneAfterASecond) {
    Mission* m = AddMission("Faked", 0, [](Mission* mm) {
        AddStage(mm, "Unused");
        AddStage(mm, "B");
    });
    // Loads the scene directly instead of calling StartMission, as when a scene is opened on its
    // own. The component in it has to find the mission.
    plat::SceneManager::LoadSceneAsync("Fake");
    Frames(3);
    EXPECT_EQ(registry().currentMission, m);
    // The mission counts as being at stage 0, yet that stage's scene is never loaded: "Unused"
    // does not exist and "Fake" stays active.
    EXPECT_EQ(m->stageID, 0);
    EXPECT_EQ(ActiveScene(), "Fake");
    // With the three frames before it this makes about 0.94 s, just short of the second after
    // which stage 1 loads.
    Seconds(0.9f);
    EXPECT_EQ(m->stageID, 0);
    ASSERT_TRUE(WaitForScene("B", 60));
    EXPECT_EQ(m->stageID, 1);
}

TEST_F(MissionClockTest, ASecondManagerInTheSceneLeavesTheFirstInCharge) {
    int awakes = 0;
    Mission* m = AddMission("Twice", 0, [&](Mission* mm) {
        AddStage(mm, "Twice")->onAwake.AddPermanent([&] { ++awakes; });
        AddStage(mm, "B");
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Twice"));
    Frames(2);
    // Only one of the two managers may wake the stage; otherwise the stage's script would run
    // twice.
    EXPECT_EQ(awakes, 1);
    ASSERT_NE(MissionSceneManager::instance.get().get(), nullptr);
    EXPECT_EQ(MissionSceneManager::instance.get()->gameObject()->name(), "M1");
    // The whole object of the second manager is gone, not just its component.
    EXPECT_EQ(plat::GameObject::Find("M2"), nullptr);
    EXPECT_EQ(m->currentStage()->sceneManager.get(), MissionSceneManager::instance.get().get());
}

TEST_F(MissionClockTest, AStageSkyReplacesTheScenesSkyOrSaysTheSceneHasNone) {
    for (const char* sky : {"Dusk", "Night"})
        content.Write(std::string("resources/SkyBoxes/") + sky + ".json",
                      R"({"shader": "Skybox/Procedural"})");
    // The scene brings a sky of its own, Night, so a replaced sky can be told from one left alone.
    content.Write("scenes/Sky.json", R"({"settings": {"render": {"skybox": "SkyBoxes/Night"}},
        "objects": [{"name": "M", "components": [{"type": "MissionSceneManager"}]}]})");
    // Three cases in turn: a sky that exists, a name with no file behind it, and a scene without
    // any sky to replace.
    Mission* m = AddMission("Skies", 0, [](Mission* mm) {
        AddStage(mm, "Sky")->customSkyBoxName = "Dusk";
        AddStage(mm, "Sky")->customSkyBoxName = "No Such Sky";
        AddStage(mm, "B")->customSkyBoxName = "Dusk";
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Sky"));
    NextFrame();
    ASSERT_NE(plat::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(plat::RenderSettings::skybox()->name, "Dusk");

    registry().NextStage();
    ASSERT_TRUE(WaitForScene("Sky"));
    NextFrame();
    ASSERT_NE(plat::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(plat::RenderSettings::skybox()->name, "Night") << "a missing sky changes nothing";

    registry().NextStage();
    ASSERT_TRUE(WaitForScene("B"));
    NextFrame();
    // The stage does not give a sky to a scene that has none. It logs this once, and "stage 2" in
    // the text counts from zero.
    EXPECT_EQ(plat::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(log.Count("Mission Skies stage 2 tried to set custom skybox Dusk but no spacebox in scene"), 1);
}

TEST_F(MissionClockTest, AStagePlacesTheSceneOnItsMapByNameOrCoordinates) {
    // Home has a place with a display name. On the map Away below, the second place has none and
    // so can only be found by its enemyType.
    content.Write("resources/Maps/Home.json", R"({"systemName": "Home", "locations": [
        {"enemyType": "Base", "displayName": "Brinthorn", "position": [0.5, -0.5]}]})");
    content.Write("resources/Maps/Away.json", R"({"systemName": "Away", "locations": [
        {"enemyType": "Freighter", "displayName": "Depot", "position": [0.1, 0.1]},
        {"enemyType": "Base", "position": [-0.4, 0.6]}]})");
    content.Write("scenes/Here.json", R"({"objects": [{"name": "M", "components": [
        {"type": "MissionSceneManager"}, {"type": "CurrentLocation", "map": "Home"}]}]})");
    using Ref = SolarSystemLocation::Reference;
    // Each row holds a map name, a place name and coordinates. An empty map name means the scene's
    // own map. In order: by name, by kind on another map, by coordinates, an unknown map and an
    // unknown place.
    const Ref refs[] = {
        {"", "Brinthorn", {}, false},        {"Away", "Base", {}, false}, {"", "", {0.3f, 0.2f}, false},
        {"Missing", "Brinthorn", {}, false}, {"", "Nowhere", {}, false},
    };
    Mission* m = AddMission("Maps", 0, [&](Mission* mm) {
        for (const Ref& r : refs) AddStage(mm, "Here")->location = r;
    });
    // Searches anew at each call, because each stage loads the scene again and with it a new
    // CurrentLocation.
    auto here = [] { return plat::FindObjectOfType<CurrentLocation>(); };
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Here"));
    NextFrame();
    ASSERT_NE(here()->hardCodedLocation, nullptr);
    EXPECT_EQ(here()->hardCodedLocation->GetDisplayName(), "Brinthorn");
    EXPECT_EQ(here()->system->systemName, "Home");

    // ASSERT_TRUE returns from the lambda only. If the scene failed to load, the test would go on
    // to the checks after the call.
    auto next = [&] {
        registry().NextStage();
        ASSERT_TRUE(WaitForScene("Here"));
        NextFrame();
    };
    next();  // a place without a display name is found by its kind on the stage's own map
    ASSERT_NE(here()->hardCodedLocation, nullptr);
    EXPECT_EQ(here()->hardCodedLocation->GetDisplayName(), "Base");
    // The display name falls back to the kind, "Base". The height 0.6 proves it is the second
    // place on Away and not the Base on Home.
    EXPECT_EQ(here()->hardCodedLocation->position.y, 0.6f);
    EXPECT_EQ(here()->system->systemName, "Away");

    next();
    // Coordinates alone give no place, so the pointer stays null and the numbers go straight into
    // `location`.
    EXPECT_EQ(here()->hardCodedLocation, nullptr);
    EXPECT_EQ(here()->location.x, 0.3f);
    EXPECT_EQ(here()->location.y, 0.2f);

    next();
    // An unknown map gives two messages, one for the map and one for the place. "Brinthorn" is on
    // Home, but the search does not fall back to it.
    EXPECT_EQ(log.Count("Could not find map Missing"), 1);
    EXPECT_EQ(log.Count("Could not set hard coded location Brinthorn as no map"), 1);
    EXPECT_EQ(here()->system->systemName, "Home") << "the scene keeps its own map";
    EXPECT_EQ(here()->hardCodedLocation, nullptr);

    next();
    // Here the map is found and the place is not: the map logs its failed search, then the
    // location logs that nothing was set.
    EXPECT_EQ(log.Count("Map Home failed to location Nowhere"), 1);
    EXPECT_EQ(log.Count("Could not find hard coded location Nowhere"), 1);
    EXPECT_EQ(here()->hardCodedLocation, nullptr);
}

TEST_F(MissionClockTest, TransitScenesSilenceTheMusicAndHoldTheHeadsetAtItsLowestSpeed) {
    plat::Headset::Get().SimulateHeadset(true);  // the governor removes itself without one
    // The music is a child of the ship, so the test can see that only the child is switched off
    // and the ship stays active.
    content.Write("scenes/Gov.json", R"({"objects": [
        {"name": "M", "components": [{"type": "MissionSceneManager"}, {"type": "AutoCpuGpuSpeed"}]},
        {"name": "Ship", "components": [{"type": "PlayerSingleton"}],
         "children": [{"name": "Music", "components": [{"type": "SituationalMusic"}]}]}]})");
    Mission* m = AddMission("Speeds", 0, [](Mission* mm) {
        AddStage(mm, "Gov")->environment = PlayerStartLocation::Warp;
        AddStage(mm, "Gov")->environment = PlayerStartLocation::Dock;
    });
    auto governor = [] { return plat::FindObjectOfType<AutoCpuGpuSpeed>(); };
    // The true also finds inactive objects. Without it the search would return null in transit,
    // when the music is off.
    auto music = [] { return plat::FindObjectOfType<SituationalMusic>(true)->gameObject(); };
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Gov"));
    NextFrame();
    EXPECT_FALSE(governor()->HighPerformance());
    // The transit caps the level at 0. The Dock stage, in the same scene file, allows up to 6, so
    // the difference comes from the stage's environment.
    EXPECT_EQ(governor()->maxLevel, 0);
    EXPECT_FALSE(music()->activeSelf());
    EXPECT_TRUE(plat::GameObject::Find("Ship")->activeSelf());

    // The transit scene moves on by itself.
    for (int i = 0; i < 400 && m->stageID == 0; ++i) NextFrame();
    ASSERT_TRUE(WaitForScene("Gov"));
    NextFrame();
    EXPECT_EQ(m->stageID, 1);
    EXPECT_TRUE(governor()->HighPerformance());
    EXPECT_EQ(governor()->maxLevel, 6);
    EXPECT_TRUE(music()->activeSelf());

    // A scene opened with no mission playing runs at full range.
    registry().currentMission = nullptr;
    plat::SceneManager::LoadSceneAsync("Gov");
    for (int i = 0; i < 10; ++i) NextFrame();
    EXPECT_TRUE(governor()->HighPerformance());
}

// The scene still loads for these two kinds. The failure comes when the stage should start: its
// start event is not raised and one message is logged.
TEST_F(MissionClockTest, ATutorialOrNebulaStartKindFailsAndTheStageDoesNotStart) {
    for (PlayerStartLocation kind : {PlayerStartLocation::Tutorial, PlayerStartLocation::Nebula}) {
        int starts = 0;
        // The kind's number keeps the two mission names distinct.
        Mission* m = AddMission("Odd start " + std::to_string(int(kind)), 0, [&](Mission* mm) {
            MissionStage* s = AddStage(mm, "B");
            s->start = kind;
            s->onStart.AddPermanent([&](MissionStage*) { ++starts; });
        });
        registry().StartMission(m);
        ASSERT_TRUE(WaitForScene("B"));
        Frames(2);
        EXPECT_EQ(starts, 0) << int(kind);
        // The number is part of the text searched for, so the line from the first kind is not
        // counted again for the second.
        EXPECT_EQ(log.Count("stage 0: start kind " + std::to_string(int(kind)) + " is not implemented"), 1);
    }
}

}  // namespace
