// The win dialog of the shipped player ship, in the station where missions end: the score lines
// counted up to stars, what is stored and reported, the hand-back to the flow and the extra
// delay a mission may ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/radar/reticle.h"
#include "core/Config.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "missions/MissionWin.h"
#include "missions/ScoreLine.h"
#include "missions/navcomp/NavCompController.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/MissionTestSupport.h"

namespace {

// Fixture that loads the station scene and takes the win dialog and the nav computer from the
// player ship found there. Both pointers stay null when the ship is missing, so each test first
// asserts `win`. Tests set the score lines, call Begin() and step frames while the dialog counts.
class MissionWinTest : public test::MissionsTest {
protected:
    MissionWinTest() {
        EXPECT_TRUE(LoadScene("Base", 200));
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        EXPECT_NE(ship, nullptr);
        // GoogleTest's fatal assertions cannot be used in a constructor, so a missing ship is
        // recorded as a failure and the set-up returns early.
        if (!ship) return;
        win = plat::RefCast<MissionWin>(ship->GetComponent<PlayerMovement>()->winDialog).get();
        nav = ship->GetComponentInChildren<NavCompController>(true);
    }
    // The current mission of the flow, campaign number 2, with these score lines.
    Mission* WithScores(std::vector<std::pair<std::string, int>> lines) {
        Mission* m = AddMission("Scored", 2, [](Mission* mm) { AddStage(mm, ""); });
        m->ResetMission(false);
        // The lines go in after the reset, so the reset cannot alter them.
        m->scores = std::move(lines);
        registry().currentMission = m;
        return m;
    }
    // The score rows now showing, in child order. Children without a ScoreLine and inactive ones
    // are skipped, so the size is the number of rows the dialog has revealed so far.
    std::vector<ScoreLine*> Rows() const {
        std::vector<ScoreLine*> rows;
        for (plat::Transform* t : win->scoreList->transform()->children()) {
            ScoreLine* r = t ? t->GetComponent<ScoreLine>() : nullptr;
            if (r && t->gameObject()->activeSelf()) rows.push_back(r);
        }
        return rows;
    }
    // Steps until the dialog has handed back, at most `seconds`.
    bool RunToDone(float seconds = 30) {
        // Counts 72 frames to a second, so the default of 30 allows 2160 frames. A dialog that
        // never finishes returns false instead of hanging the test.
        for (int i = 0; i < int(seconds * 72) && !win->done; ++i) NextFrame();
        return win->done;
    }
    // Keeps overwriting its match, so the latest event of that name wins; null means none was
    // recorded.
    static const plat::AnalyticsFields* LastReport(const std::string& name) {
        const plat::AnalyticsFields* found = nullptr;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            if (e.name == name) found = &e.fields;
        return found;
    }
    // Judges a star by its colour, not by the dialog's own flags. A missing star counts as unlit.
    std::vector<bool> LitColours() const {
        std::vector<bool> lit;
        for (const auto& s : win->stars) lit.push_back(s.get() && s->color == win->starOn);
        return lit;
    }

    MissionWin* win = nullptr;
    NavCompController* nav = nullptr;
};

TEST_F(MissionWinTest, OneHundredAndFiftyPointsGiveOneStarStoredReportedAndHandedBack) {
    ASSERT_NE(win, nullptr);
    // Difficulty 3 is used so that the checks below can tell its slot from slot 2, which must stay
    // at 0.
    Config::difficultyIndex = 3;
    // The total is 100 + 50 = 150: past the first star, which lights at 100, but short of the
    // second, which is not lit at 150 and is by 200.
    Mission* m = WithScores({{"Completed the mission", 100}, {"Took no damage", 50}});
    EXPECT_FALSE(win->gameObject()->activeSelf());
    win->Begin();
    NextFrame();
    ASSERT_TRUE(win->gameObject()->activeSelf());
    EXPECT_FALSE(win->reticule->gameObject()->activeSelf()) << "the reticle is hidden while the dialog plays";
    ASSERT_TRUE(RunToDone());

    const std::vector<ScoreLine*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->reason->text(), "Completed the mission");
    EXPECT_EQ(rows[0]->points->text(), "100");
    EXPECT_EQ(rows[1]->points->text(), "50");
    EXPECT_EQ(win->totalScoreText->text(), "150");
    EXPECT_EQ(win->starLevel, 1);
    EXPECT_EQ(LitColours(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(win->doneText->activeSelf());
    EXPECT_EQ(m->highestStarLevel[3], 1);
    EXPECT_EQ(m->highestStarLevel[2], 0);
    // The default of -1 tells a key that was never written from a stored level.
    EXPECT_EQ(prefs().GetInt(m->GetMissionStarKey(3), -1), 1);
    const plat::AnalyticsFields* report = LastReport("MissionWin");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(std::get<int>(report->at("Stars")), 1);
    EXPECT_EQ(std::get<int>(report->at("Score")), 150);
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->missionComplete);
    EXPECT_TRUE(nav->showNextMission) << "mission 2 has a next mission to offer";
}

// Each star lights while the row that carries the total over its threshold counts, before the
// level is stored at the end.
TEST_F(MissionWinTest, EachStarLightsDuringTheRowThatReachesItsThreshold) {
    ASSERT_NE(win, nullptr);
    // The running totals after each row are 100, 150, 200 and 300, so the second row adds points
    // without reaching a new star.
    Mission* m = WithScores({{"A", 100}, {"B", 50}, {"C", 50}, {"D", 100}});
    win->Begin();
    std::vector<int> rowsWhenLit(3, 0);
    std::vector<std::string> totalWhenLit(3);
    for (int i = 0; i < 30 * 72 && !win->done; ++i) {
        NextFrame();
        for (size_t s = 0; s < 3; ++s) {
            // Zero rows means this star has not been seen lit yet, so its first lit frame alone is
            // recorded. The size check is needed because the flags are indexed from the first
            // frame on.
            if (rowsWhenLit[s] == 0 && win->activeStars.size() == 3 && win->activeStars[s]) {
                rowsWhenLit[s] = int(Rows().size());
                totalWhenLit[s] = win->totalScoreText->text();
                EXPECT_EQ(m->highestStarLevel[size_t(*Config::difficultyIndex)], 0) << "stored only at the end";
            }
        }
    }
    ASSERT_TRUE(win->done);
    // The first star comes with row 1 at 100, the second with row 3 at 200 and the third with row
    // 4 at 300; row 2, ending at 150, lights none.
    EXPECT_EQ(rowsWhenLit, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(totalWhenLit, (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(win->starLevel, 3);
    EXPECT_EQ(LitColours(), (std::vector<bool>{true, true, true}));
}

// The count-up takes points / pointsPerSecond per row, on top of the waits before and after.
TEST_F(MissionWinTest, RowsCountAtPointsPerSecond) {
    ASSERT_NE(win, nullptr);
    // At 50 points a second, row A takes 100 / 50 = 2 s and row B takes 50 / 50 = 1 s.
    win->pointsPerSecond = 50;
    WithScores({{"A", 100}, {"B", 50}});
    win->Begin();
    NextFrame();
    // One second into the count, row A is halfway at 50 and row B is not shown yet.
    Seconds(win->delayBeforeStart + 1.0f);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_NEAR(std::stoi(Rows()[0]->points->text()), 50, 1);
    // Now 2.5 s into the count: A finished after 2 s and B has run for 0.5 s, which gives 25, and
    // a total of 100 + 25 = 125. The tolerance of 1 absorbs frame rounding.
    Seconds(1.5f);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_NEAR(std::stoi(Rows()[1]->points->text()), 25, 1);
    EXPECT_NEAR(std::stoi(win->totalScoreText->text()), 125, 1);
    EXPECT_FALSE(win->done);
}

TEST_F(MissionWinTest, AnExtraStartDelayHoldsOnlyTheNextDialog) {
    ASSERT_NE(win, nullptr);
    WithScores({{"A", 100}});
    // The delay is static, not part of one dialog, so it has to be used up: it reads 0 once the
    // dialog has opened. The dialog is still hidden at 5.9 s and open by 6.1 s.
    MissionWin::additonalStartDelay = 6.0f;
    win->Begin();
    Seconds(5.9f);
    EXPECT_FALSE(win->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(win->gameObject()->activeSelf());
    EXPECT_EQ(*MissionWin::additonalStartDelay, 0.0f);
    ASSERT_TRUE(RunToDone());

    // Hidden by hand, so that finding it active one frame after the second Begin() proves that
    // this call opened it.
    win->gameObject()->SetActive(false);
    win->Begin();
    NextFrame();
    EXPECT_TRUE(win->gameObject()->activeSelf()) << "the next dialog starts without the delay";
}

TEST_F(MissionWinTest, WithoutACurrentMissionNothingIsCountedOrStored) {
    ASSERT_NE(win, nullptr);
    registry().currentMission = nullptr;
    win->Begin();
    // A fixed wait, because `done` is never set in this case and RunToDone() would use up its
    // whole limit.
    Seconds(5);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(win->done);
    EXPECT_EQ(LastReport("MissionWin"), nullptr);
    EXPECT_TRUE(log.Contains("no current mission"));
}

}  // namespace
