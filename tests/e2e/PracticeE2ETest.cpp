// Practice played as a player plays it, headless on the game's own scenes: the menu's Practice
// button starts it, the warp brings the ship into the asteroid field, and the test pilot hunts
// the drones with the ship's guns, by the pad alone, nearest first. The fifth kill brings five
// more, close to the field's middle; the Warp tab shows the drive offline; the System tab's
// button takes the pilot back to the menu. No kill is sent by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "missions/Practice.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/NavCompTab.h"
#include "missions/navcomp/WarpPanel.h"
#include "platform/engine/Time.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using plat::GameObject;
using plat::Vector3;
using Tab = NavCompController::ActiveTab;

namespace {

class PracticeE2ETest : public test::CampaignWalkthrough {
protected:
    static std::vector<Enemy*> Drones() {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies()) {
            const Health* h = e ? e->GetComponent<Health>() : nullptr;
            if (h && h->isAlive() && e->enemyType == EnemyType::Drone) out.push_back(e.get());
        }
        return out;
    }
    // Clicks a button of the nav computer's screen where the flat-screen player clicks it.
    bool ClickOnScreen(plat::Button* button) {
        auto* rt = button ? button->GetComponent<plat::RectTransform>() : nullptr;
        test::UiDriver ui(world());
        return rt && ui.ClickAt(rt, rt->rect().center());
    }
    // The nearest drone flown to and shot down; false when the time ran out or the ship was lost.
    bool DownNearest(float seconds) {
        Enemy* drone = test::Pilot::NearestEnemy();
        if (!drone) return false;
        const plat::Ref<GameObject> target(drone->gameObject());
        const double until = plat::Time::time + seconds;
        if (!pilot->FlyTo(target->transform()->position(), 500, seconds)) return false;
        return target && pilot->ShootAt(target->transform(), 2, float(until - plat::Time::time), 300);
    }
};

TEST_F(PracticeE2ETest, FromTheMenuButtonThroughTwoWavesOfDronesAndBackByTheSystemTab) {
    const auto wall = std::chrono::steady_clock::now();
    plat::Random::InitState(3);
    ASSERT_TRUE(LoadScene(Config::menuScene, 200));
    NextFrame();
    {
        test::UiDriver ui(world());
        ASSERT_TRUE(ui.Click("Menu Canvas/Missions/Practice"));
    }
    m = registry().currentMission;
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->title, "Practice");
    ASSERT_TRUE(Arrive(m, 1));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "In Warp", "Asteroids"}));
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_EQ(Drones().size(), 10u);
    // By instance id: a new drone can take the address of one downed before it.
    std::vector<int> firstWave;
    for (Enemy* e : Drones()) firstWave.push_back(e->GetInstanceID());
    const Vector3 middle = GameObject::Find("EnemySpawner")->transform()->position();

    // Five downed: the fifth brings five more within 2000 of the middle; one of those after.
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(DownNearest(150));
        Frames(2);
        EXPECT_EQ(int(Drones().size()), 10 + 5 * (k / 5) - k);
        if (k == 5) {
            int fresh = 0;
            for (Enemy* e : Drones()) {
                if (std::find(firstWave.begin(), firstWave.end(), e->GetInstanceID()) != firstWave.end()) continue;
                ++fresh;
                EXPECT_LE((e->transform()->position() - middle).magnitude(), Practice::kWaveSpread);
            }
            EXPECT_EQ(fresh, 5);
        }
    }
    const Objective* objective = m->stages.at(1)->objectives.at(0).get();
    EXPECT_EQ(objective->State(), Objective::OState::InProgress);
    EXPECT_EQ(m->stageID, 1);

    // The nav computer: the Warp tab lists the drive offline and offers no button; the System
    // tab's button returns to the menu.
    GameObject* ship = PlayerSingleton::player.get().get();
    auto* arm = ship->GetComponentInChildren<NavCompControl>(true);
    auto* screen = ship->GetComponentInChildren<NavCompController>(true);
    ASSERT_TRUE(arm && screen);
    pilot->ReleaseAll();
    if (!arm->navCompActive) pilot->PressNavComp();
    Seconds(1);
    ASSERT_TRUE(arm->navCompActive);
    ASSERT_TRUE(ClickOnScreen(screen->tabMap[Tab::Warp]->button.get()));
    Seconds(1);
    auto* warp = dynamic_cast<WarpPanel*>(screen->activePanel.get());
    ASSERT_NE(warp, nullptr);
    EXPECT_NE(warp->rightJustifiedText->text().find("Offline"), std::string::npos)
        << warp->rightJustifiedText->text();
    EXPECT_FALSE(warp->warpButton->interactable);
    ASSERT_TRUE(ClickOnScreen(screen->tabMap[Tab::System]->button.get()));
    Seconds(0.5f);
    NavCompTab* system = screen->activePanel.get();
    ASSERT_EQ(system, screen->tabMap[Tab::System].get());
    plat::Transform* menuButton = system->transform()->Find("Menu");
    plat::Button* menu = menuButton ? menuButton->GetComponent<plat::Button>() : nullptr;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickOnScreen(menu));
    ASSERT_TRUE(WaitForScene(Config::menuScene, 800));
    EXPECT_EQ(scenes.back(), "Menu2021");
    ExpectNoErrors();
    std::printf("[ practice ] %.0f s of play in %.1f s\n", double(plat::Time::time),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
}

}  // namespace
