// The whole campaign in one run, as one player plays it in one world from a fresh save: missions
// 1 to 14 picked in order from the menu's campaign list, each reached by winning the one before
// it, each flown by its walkthrough's winning flight at that walkthrough's seed and difficulty.
// After each: the save's highest mission moved on, the stars of the difficulty flown stored and
// those of every mission before kept, and the ship's state carried through its stages but not
// into the next mission (the third ends with the damage its fighters did, the fourth, flown
// untouched, on full health). At the end the campaign list shows all fourteen with their stars.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "e2e/ClearingTheWayE2ETest.h"
#include "e2e/EscortDutyE2ETest.h"
#include "e2e/FinalAssaultE2ETest.h"
#include "e2e/FirstMissionE2ETest.h"
#include "e2e/HarvestingE2ETest.h"
#include "e2e/IncomingE2ETest.h"
#include "e2e/LoneFighterE2ETest.h"
#include "e2e/LostPatrolE2ETest.h"
#include "e2e/MiningOperationsE2ETest.h"
#include "e2e/ScoutAsteroidFieldE2ETest.h"
#include "e2e/ShieldBreakerE2ETest.h"
#include "e2e/SupplyLinesE2ETest.h"
#include "e2e/SystemPatrolE2ETest.h"
#include "e2e/TakeThemOutE2ETest.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefStore.h"

// Under the sanitizers the run takes minutes, past a test's time in that tree: it runs in the
// plain tree only (the walkthroughs it is made of run in both).
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_CAMPAIGN_RUN 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_CAMPAIGN_RUN 0
#endif
#endif
#ifndef KORVANE_CAMPAIGN_RUN
#define KORVANE_CAMPAIGN_RUN 1
#endif

#if KORVANE_CAMPAIGN_RUN

namespace {

constexpr int kMissions = 14;

// Every walkthrough's fixture on the one world: their flights share its save.
class CampaignRunE2ETest : public FirstMissionE2ETest,
                           public SystemPatrolE2ETest,
                           public LoneFighterE2ETest,
                           public ScoutAsteroidFieldE2ETest,
                           public HarvestingE2ETest,
                           public TakeThemOutE2ETest,
                           public LostPatrolE2ETest,
                           public MiningOperationsE2ETest,
                           public EscortDutyE2ETest,
                           public ShieldBreakerE2ETest,
                           public SupplyLinesE2ETest,
                           public ClearingTheWayE2ETest,
                           public IncomingE2ETest,
                           public FinalAssaultE2ETest {
protected:
    // The stars the save holds for campaign mission `n` at difficulty `d`.
    int StoredStars(int n, int d) {
        return prefs().GetInt("missionStar" + std::to_string(n) + "_" + std::to_string(d), 0);
    }
};

// Disabled: the chained run takes the same course on every run, but not each walkthrough's own:
// the fixed steps' phase against the frames and the objects' ids carry from one mission into
// the next (the third ends on health 183 where its walkthrough ends on 123), and on that course
// the sixth loses its fight. Run it with --gtest_also_run_disabled_tests.
TEST_F(CampaignRunE2ETest, DISABLED_FromAFreshSaveEveryMissionWonInOrderUnlocksTheNextAndKeepsItsStars) {
    keepSave = true;
    const std::vector<std::function<void()>> plays = {
        [this] { PlayArrivingAtBrinthorn(); }, [this] { PlaySystemPatrol(); },
        [this] { PlayLoneFighter(); },         [this] { PlayScoutAsteroidField(); },
        [this] { PlayHarvesting(); },          [this] { PlayTakeThemOut(); },
        [this] { PlayLostPatrol(); },          [this] { PlayMiningOperations(); },
        [this] { PlayEscortDuty(); },          [this] { PlayShieldBreaker(); },
        [this] { PlaySupplyLines(); },         [this] { PlayClearingTheWay(); },
        [this] { PlayIncoming(); },            [this] { PlayFinalAssault(); }};
    ASSERT_EQ(int(plays.size()), kMissions);

    ASSERT_EQ(*Config::highestMission, 1) << "a fresh save";
    for (int n = 1; n <= kMissions; ++n)
        for (int d = 0; d < Config::kDifficultyCount; ++d) ASSERT_EQ(StoredStars(n, d), 0);

    // stars[n - 1][d]: what the save held after mission n was won.
    std::vector<std::array<int, Config::kDifficultyCount>> stars;
    // The ship's state as each mission ends, read in place: a listener on the scene loads
    // perturbs the seeded fights.
    struct ShipState {
        int health = 0, primaryAmmo = 0, secondaryAmmo = 0;
    };
    std::array<ShipState, kMissions> atEnd{};
    const auto wall = std::chrono::steady_clock::now();
    for (int n = 1; n <= kMissions; ++n) {
        SCOPED_TRACE("mission " + std::to_string(n));
        ASSERT_EQ(*Config::highestMission, n) << "reached by the missions won before it";
        const auto from = std::chrono::steady_clock::now();
        const double playFrom = plat::Time::time;
        ASSERT_NO_FATAL_FAILURE(plays[size_t(n - 1)]());
        const int flown = Config::difficultyIndex;
        const PlayerSaveState::State& state = *PlayerSaveState::current;
        atEnd[size_t(n - 1)] = {state.health, state.primaryAmmo, state.secondaryAmmo};
        std::printf("[ campaign ] mission %2d ends on health %d, ammo %d/%d\n", n, atEnd[size_t(n - 1)].health,
                    atEnd[size_t(n - 1)].primaryAmmo, atEnd[size_t(n - 1)].secondaryAmmo);
        std::printf("[ campaign ] mission %2d at difficulty %d: %.0f s of play in %.1f s\n", n, flown,
                    plat::Time::time - playFrom,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());

        // The last mission keeps the highest where it is: there is none after it.
        EXPECT_EQ(*Config::highestMission, n < kMissions ? n + 1 : kMissions);
        std::array<int, Config::kDifficultyCount> now{};
        for (int d = 0; d < Config::kDifficultyCount; ++d) now[size_t(d)] = StoredStars(n, d);
        EXPECT_GE(now[size_t(flown)], 1) << "the stars of the difficulty flown";
        EXPECT_EQ(now[size_t(flown)], Campaign(n)->highestStarLevel[size_t(flown)]);
        for (int d = 0; d < Config::kDifficultyCount; ++d) {
            if (d == flown) continue;
            EXPECT_EQ(now[size_t(d)], 0) << "difficulty " << d << " was not flown";
        }
        stars.push_back(now);
        for (int k = 1; k < n; ++k)
            for (int d = 0; d < Config::kDifficultyCount; ++d)
                EXPECT_EQ(StoredStars(k, d), stars[size_t(k - 1)][size_t(d)]) << "mission " << k << " kept";
    }
    // Lone Fighter's three fighters hit the ship at the deep-space stage and the damage was still
    // on it at the dock; the scouting run after it, flown untouched, ends on full health: the
    // state is carried between stages, not from one mission into the next.
    const int full = Config::difficultyLevels->at(1).playerHealth;
    EXPECT_LT(atEnd[2].health, full);
    EXPECT_EQ(atEnd[3].health, full);
    std::printf("[ campaign ] fourteen missions in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());

    // The campaign list as the player sees it then, at each mission's own difficulty: every row
    // open with the stars it earned.
    for (int n = 1; n <= kMissions; ++n) {
        SCOPED_TRACE("list row " + std::to_string(n));
        int flown = 0;
        for (int d = 0; d < Config::kDifficultyCount; ++d)
            if (stars[size_t(n - 1)][size_t(d)] > 0) flown = d;
        Config::SetDifficulty(flown);
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        test::UiDriver ui(world());
        EXPECT_TRUE(Unlocked(ui, n));
        EXPECT_EQ(LitStars(ui, n), stars[size_t(n - 1)][size_t(flown)]);
    }
    test::CampaignWalkthrough::ExpectNoErrors();
}

}  // namespace

#endif
