/*
 * Runs scene changes and the pause through simulated frames: launch and return by way of the
 * intro, pausing on headset changes, coming back from a test flight, and what a mission keeps
 * until the menu loads. The fixture records the name from each sceneLoaded event, and the tests
 * compare that list, the active scene and static state after a number of frames. A scene made with
 * EnterScene becomes active without such an event, so it can stand for a mission without showing
 * up in the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CachedRandom.h"
#include "core/Config.h"
#include "core/GamePause.h"
#include "core/IsSceneLoading.h"
#include "missions/menu/LoadMenuScene.h"
#include "core/LoadNextScene.h"
#include "core/PlayerSaveState.h"
#include "flight/pool/Pool.h"
#include "missions/menu/ReactivateMenuByButtonPress.h"
#include "missions/Missions.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

constexpr float kDt = 1.0f / 72.0f;

class SceneFlowTest : public test::StartupTest {
protected:
    SceneFlowTest() {
        token = world().sceneLoaded.Add([this](plat::Scene* s) { loaded.push_back(s->name()); });
        // The waits under test are the intro's, in frames; the menu's build slices are wall-clock
        // time, which a loaded or sanitized run stretches over more frames. One slice builds it.
        plat::SceneManager::SetBuildTimeSlice(10.0);
    }

    std::string Active() {
        plat::Scene* s = plat::SceneManager::GetActiveScene();
        // With no active scene the name is empty, which matches no scene name, so a loop waiting
        // for the menu keeps going.
        return s ? s->name() : "";
    }
    // Seconds from asking for the intro until the menu is the active scene.
    float ThroughIntro() {
        plat::SceneManager::LoadSceneAsync(Config::introScene);
        int frames = 0;
        // The cap of 500 frames, about 6.9 seconds, ends the wait if the menu never arrives; the
        // callers' upper limits then fail instead of the test hanging.
        do {
            Frames(1);
            ++frames;
        } while (Active() != Config::menuScene && frames < 500);
        return float(frames) * kDt;
    }
    // A mission-like scene to stand in.
    void EnterScene(const std::string& name) { world().SetActiveScene(world().CreateScene(name)); }

    std::vector<std::string> loaded;
    // Declared after loaded, so it is destroyed first and the callback cannot write to a list that
    // is already gone.
    plat::Subscription token;
};

// The first pass must take less than 0.25 seconds, under 18 frames at 72 per second. Each later
// pass must take from 0.5 to just under 0.6 seconds, about 36 to 43 frames, and two of them show
// that the wait is not a one-time effect.
TEST_F(SceneFlowTest, LaunchGoesStraightOnAndReturnsWaitInTheIntro) {
    float launch = ThroughIntro();
    EXPECT_LT(launch, 0.25f);
    EXPECT_TRUE(*Config::inited);
    EXPECT_TRUE(*Config::isInMenu);
    EXPECT_FALSE(PlayerSaveState::persist);
    EXPECT_NE(Missions::instance, nullptr);

    for (int i = 0; i < 2; ++i) {
        // The menu must not be the active scene when the next pass begins, or ThroughIntro could
        // take the old menu for the new one and stop after its first frame.
        EnterScene("Stage");
        Config::isInMenu = false;
        float back = ThroughIntro();
        EXPECT_GE(back, 0.5f);
        EXPECT_LT(back, 0.6f);
    }
    // Three passes, each loading the intro and then the menu; the Stage scenes raise no load event
    // and so are absent.
    EXPECT_EQ(loaded,
              (std::vector<std::string>{"Intro", "Menu2021", "Intro", "Menu2021", "Intro", "Menu2021"}));
    EXPECT_EQ(log.CountAtLeast(plat::LogLevel::Error), 0);

    Frames(1);  // the menu's components start
    auto* version = plat::GameObject::Find("Menu Canvas/Version")->GetComponent<plat::Text>();
    EXPECT_EQ(version->text(), "Version 1.4.214.331.14.27");
    EXPECT_TRUE(plat::GameObject::Find("Menu Canvas/Store Page")) << "shown by the store link";
    EXPECT_FALSE(plat::GameObject::Find("Menu Canvas/Demo Edition")->GetComponent<plat::Text>()->enabled());
}

TEST_F(SceneFlowTest, PauseFollowsTheHeadset) {
    enum Change { Off, On, VrLost, VrBack, InputLost, InputBack };
    struct Row {
        const char* name;
        bool match;
        std::vector<std::pair<Change, bool>> steps;  // change, paused afterwards
    };
    // The game stays paused while any one of the three is missing: the wearer, VR focus or input
    // focus. In the fourth row, putting the headset back on does not resume the game because input
    // focus is still lost; only its return does.
    const Row rows[] = {
        {"headset off and on", false, {{Off, true}, {On, false}}},
        {"VR focus", false, {{VrLost, true}, {VrBack, false}}},
        {"input focus", false, {{InputLost, true}, {InputBack, false}}},
        {"on again while input focus is lost",
         false,
         {{InputLost, true}, {Off, true}, {On, true}, {InputBack, false}}},
        {"in a match", true, {{Off, true}, {On, false}}},
        {"VR focus back while nobody wears it",
         false,
         {{Off, true}, {VrLost, true}, {VrBack, true}, {On, false}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh world, so focus, pause and time scale left by one row cannot
        // affect the next.
        NewWorld(false);
        MultiplayerSceneManager::inMultiplayer = r.match;
        auto& headset = plat::Headset::Get();
        headset.SimulateHeadset(true);
        EnterScene("Stage");
        plat::GameObject* hud = plat::GameObject::Create("Hud");
        plat::GameObject* speaker = plat::GameObject::Create("Speaker");
        auto* source = speaker->AddComponent<plat::AudioSource>();
        source->clip = plat::AudioClip::Create("engine", 60);
        source->Play();
        auto* pause = plat::GameObject::Create("Pause")->AddComponent<GamePause>();
        pause->listOfObjectsToHideOnPause = {hud};
        // Gives the pause component a frame to start before the headset changes.
        Frames(1);
        for (auto [change, paused] : r.steps) {
            switch (change) {
                case Off:
                    headset.SetUserPresent(false);
                    break;
                case On:
                    headset.SetUserPresent(true);
                    break;
                case VrLost:
                    headset.SetVrFocus(false);
                    break;
                case VrBack:
                    headset.SetVrFocus(true);
                    break;
                case InputLost:
                    headset.SetInputFocus(false);
                    break;
                case InputBack:
                    headset.SetInputFocus(true);
                    break;
            }
            Frames(1);
            EXPECT_EQ(hud->activeSelf(), !paused);
            EXPECT_EQ(source->isPaused(), paused);
            // In a match the time scale stays at 1 even while paused; the hidden objects and the
            // paused sound are then the only signs of the pause.
            EXPECT_EQ(plat::Time::timeScale, (paused && !r.match) ? 0.0f : 1.0f);
        }
    }
}

TEST_F(SceneFlowTest, MenuComesBackFromTheTestFlightOnAPress) {
    Config::Init();
    plat::GameObject* menu = plat::GameObject::Create("Menu Panel");
    auto* toggle = plat::GameObject::Create("Test Flight")->AddComponent<ToggleTestingOfControls>();
    toggle->menu = menu;
    plat::GameObject::Create("Reactivate")->AddComponent<ReactivateMenuByButtonPress>()->toggle = toggle;
    auto press = [](bool down) {
        plat::InputSystem::Current().SetKey(plat::KeyCode::JoystickButton10, down);
    };

    press(true);
    Frames(2);
    // Releasing the button makes the later press a new one rather than the same one still held.
    press(false);
    Frames(1);
    EXPECT_TRUE(menu->activeSelf()) << "the menu is showing: no test flight starts";
    EXPECT_EQ(toggle->ship.get(), nullptr);

    menu->SetActive(false);
    press(true);
    // Holding for ten frames would flip the menu repeatedly if the code acted on the held state
    // instead of on the press.
    Frames(10);
    EXPECT_TRUE(menu->activeSelf()) << "the press brings the menu back, and holding it changes nothing";
    EXPECT_TRUE(Config::isInMenu);
}

// The pool and the cached random tables a mission keeps across its scenes go when the menu comes
// back: the next mission, at the same seed, starts from the same tables, read from the start, as
// the first one did, whatever was flown before it.
TEST_F(SceneFlowTest, BackInTheMenuTheKeptFlightServicesGoAndTheNextMissionMakesThemAfresh) {
    Config::Init();
    auto fly = [this](uint64_t seed) {
        // Seeding comes before the load, so that the tables the scene fills depend only on the
        // seed. The first entry of onSpheres then serves as a fingerprint of the whole fill; a
        // zero vector is returned if there are no tables.
        plat::Random::InitState(seed);
        EXPECT_TRUE(LoadScene("Deep Space", 200));
        Seconds(0.25f);
        CachedRandom* tables = CachedRandom::Filled();
        return tables ? tables->onSpheres.array[0] : plat::Vector3{};
    };
    const plat::Vector3 first = fly(5);
    ASSERT_NE(Pool::Instance, nullptr);
    ASSERT_NE(CachedRandom::Filled(), nullptr);
    // The ID is kept rather than the pointer, since the pool is destroyed later and a new one
    // could land at the same address.
    const int kept = Pool::Instance->GetInstanceID();
    // Moves the read position off the start, so the final check that next is 0 can tell new tables
    // from kept ones.
    CachedRandom::Filled()->onSpheres.GetNext();  // the flight reads on
    ASSERT_TRUE(LoadScene("Base", 200));
    Frames(2);
    ASSERT_NE(Pool::Instance, nullptr);
    EXPECT_EQ(Pool::Instance->GetInstanceID(), kept) << "kept from scene to scene within a mission";

    ASSERT_TRUE(LoadScene(Config::menuScene, 200));
    Frames(2);
    EXPECT_EQ(Pool::Instance, nullptr);
    EXPECT_EQ(CachedRandom::instance, nullptr);

    // Same seed, same first entry, although another mission was flown in between; the different
    // pool ID below shows that the pool was made anew, not kept.
    EXPECT_EQ(fly(5), first);
    ASSERT_NE(Pool::Instance, nullptr);
    EXPECT_NE(Pool::Instance->GetInstanceID(), kept);
    EXPECT_EQ(CachedRandom::Filled()->onSpheres.next, 0);
}

TEST_F(SceneFlowTest, SmallSceneHelpers) {
    EnterScene("Stage");
    IsSceneLoading::OnLoading();  // none in the scene: nothing happens
    auto* marker = plat::GameObject::Create("Loading")->AddComponent<IsSceneLoading>();
    IsSceneLoading::OnLoading();
    EXPECT_TRUE(marker->loadInProgress);

    auto* next = plat::GameObject::Create("Next")->AddComponent<LoadNextScene>();
    next->sceneName = "NoSuchScene";
    // Several frames pass so that a load repeated in each one would put the missing scene's name
    // in the log more than once; startedLoad is already set after the first attempt.
    Frames(3);
    EXPECT_TRUE(next->startedLoad);
    EXPECT_EQ(log.Count("NoSuchScene"), 1) << "loaded once";

    Config::Init();
    plat::GameObject::Create("Forward")->AddComponent<LoadMenuScene>();
    // The forward to the menu is not immediate: nothing has loaded after 0.05 seconds, and the
    // menu is active by 0.25.
    Seconds(0.05f);
    EXPECT_TRUE(loaded.empty());
    Seconds(0.2f);
    EXPECT_EQ(Active(), "Menu2021");
}

}  // namespace
