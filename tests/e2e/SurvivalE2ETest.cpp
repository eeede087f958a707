// Survival from the menu to a leaderboard entry, headless on the game's own scenes: the menu's
// Survival button starts the mode, three fights are cleared (a test switch kills what each
// brought in) with a warp after each, and back in the menu the survival table lists the level
// reached. The warp is ordered through the registry, as the nav computer's warp tab does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/EngineState.h"
#include "flight/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/WarpDrive.h"
#include "missions/Endless.h"
#include "missions/MissionTestSupport.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/Table.h"
#include "platform/xr/Headset.h"
#include "support/UiDriver.h"

namespace {

class SurvivalE2ETest : public test::MissionsTest {
protected:
    SurvivalE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::PlatformServices::Get().SetUserName("Wren");
        NextFrame();
    }
    void EnterMenu() {
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
    }
    static int KillEnemies() {
        std::vector<Health*> alive;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->team == Team::Enemy && e->gameObject()->activeInHierarchy())
                alive.push_back(e->GetComponent<Health>());
        for (Health* h : alive) h->Kill();
        return int(alive.size());
    }
    std::unique_ptr<test::UiDriver> ui;
};

TEST_F(SurvivalE2ETest, FromTheMenuThroughThreeFightsToTheTable) {
    Config::SetDifficulty(1);
    EnterMenu();
    ASSERT_TRUE(ui->Click("Menu Canvas/Missions/Survival"));
    ASSERT_TRUE(WaitForScene("In Warp"));
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(WaitForScene(Endless::SceneFor(c - 1), 600));
        Frames(2);
        ASSERT_EQ(registry().CurrentStage()->id, 2 * c - 1);
        WarpDrive* drive = PlayerSingleton::player.get()->GetComponentInChildren<WarpDrive>(true);
        EXPECT_EQ(drive->state, EngineState::Jammed);
        EXPECT_GE(KillEnemies(), c);
        EXPECT_EQ(drive->state, EngineState::Ready);
        Frames(1);  // the leaderboard write answers
        registry().OnWarp();
        ASSERT_TRUE(WaitForScene("In Warp"));
    }
    ASSERT_TRUE(WaitForScene(Endless::SceneFor(3), 600));
    EXPECT_EQ(registry().CurrentStage()->id, 7);

    EnterMenu();
    Seconds(0.6f);
    Frames(2);
    auto* table = ui->Get<plat::Table>("Menu Canvas/Missions/Survival Table/Table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(table->rows()[0].cells, (std::vector<std::string>{"Wren", "3"}));
    EXPECT_EQ(ui->TextOf("Menu Canvas/Missions/Survival Table/Difficulty"), "Easy");
    // The friends toggle asks again: the rows go until the answer, which still has the player.
    ASSERT_TRUE(ui->Click("Menu Canvas/Missions/Survival Table/Friends"));
    EXPECT_TRUE(table->rows().empty());
    Frames(1);
    ASSERT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(table->rows()[0].cells[1], "3");
    EXPECT_FALSE(log.Contains("OnTogglePressed"));
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

}  // namespace
