// The mission, stage and objective model: the objective's allowed changes, the Objectives tab
// text, the stars in the store, stage ids and the standard scores.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "support/MissionTestSupport.h"
#include "missions/Objective.h"

using O = Objective::OState;

namespace {

// An objective brought to `s` by allowed changes.
std::unique_ptr<Objective> InState(O s) {
    // A new objective starts Hidden, so that case needs no change at all. The tests assert State()
    // straight after this call, which checks the claim.
    auto o = std::make_unique<Objective>();
    switch (s) {
        case O::Hidden:
            break;
        case O::Pending:
            o->set_State(O::Pending);
            break;
        case O::InProgress:
            o->set_State(O::InProgress);
            break;
        case O::Failed:
            // Hidden cannot change to Failed directly, so the objective passes through Pending
            // first. A direct change would be refused and leave it Hidden.
            o->set_State(O::Pending);
            o->set_State(O::Failed);
            break;
        case O::Complete:
            // Hidden to Complete is refused too. InProgress is used as the step between; Pending
            // would serve as well.
            o->set_State(O::InProgress);
            o->set_State(O::Complete);
            break;
    }
    return o;
}

class MissionModelTest : public test::MissionsTest {};

// Tries all 25 pairs of the five states: 7 are allowed, 5 ask for the state already held and 13
// must be refused. Each pair gets its own objective, so one change cannot affect the next.
TEST_F(MissionModelTest, ObjectiveStatesFollowTheSevenAllowedChanges) {
    const O all[] = {O::Hidden, O::Pending, O::InProgress, O::Failed, O::Complete};
    // Failed and Complete never stand on the left, so both are final. Nothing returns to Hidden,
    // and InProgress cannot fall back to Pending.
    const std::pair<O, O> allowed[] = {{O::Hidden, O::InProgress},  {O::Hidden, O::Pending},
                                       {O::Pending, O::InProgress}, {O::Pending, O::Failed},
                                       {O::Pending, O::Complete},   {O::InProgress, O::Failed},
                                       {O::InProgress, O::Complete}};
    int allowedSeen = 0;
    for (O from : all) {
        for (O to : all) {
            auto o = InState(from);
            ASSERT_EQ(o->State(), from);
            int changes = 0;
            // Subscribed only after InState has made its own changes, so the count covers just the
            // change under test.
            auto sub = o->OnStateChanged.Add([&](Objective*) { ++changes; });
            // Drops the lines of earlier pairs; the log counts below then belong to this change
            // alone.
            log.Clear();
            o->set_State(to);
            const bool ok =
                std::find(std::begin(allowed), std::end(allowed), std::pair{from, to}) != std::end(allowed);
            const std::string what = std::string(Objective::Name(from)) + " -> " + Objective::Name(to);
            if (ok) {
                ++allowedSeen;
                EXPECT_EQ(o->State(), to) << what;
                EXPECT_EQ(changes, 1) << what;
                EXPECT_EQ(log.CountAtLeast(plat::LogLevel::Warning), 0) << what;
            } else if (from == to) {
                EXPECT_EQ(changes, 0) << what;
                EXPECT_EQ(log.lines().size(), 0u) << what << ": the same state again is silent";
            } else {
                // A refused change keeps the old state, raises no event and logs one line that
                // names both states.
                EXPECT_EQ(o->State(), from) << what;
                EXPECT_EQ(changes, 0) << what;
                EXPECT_EQ(log.Count(std::string("Invalid objective state change from ") +
                                    Objective::Name(from) + " to " + Objective::Name(to)),
                          1)
                    << what;
            }
        }
    }
    // Guards the test itself: if the loops missed a state, a row of the table would never be tried
    // and the count would fall below seven.
    EXPECT_EQ(allowedSeen, 7);

    // Reaching a nav point completes an objective in progress, even one no builder gave a stage.
    auto lone = InState(O::InProgress);
    // No nav point is passed and the objective belongs to no stage, so OnReached has to cope with
    // both being absent.
    lone->OnReached(nullptr);
    EXPECT_EQ(lone->State(), O::Complete);
}

TEST_F(MissionModelTest, ObjectivesTabTextWithAndWithoutPendingOnes) {
    EXPECT_EQ(Objective::AllToString(true), "");  // no current mission
    Mission* m = AddMission("Tab", 0, [](Mission* mm) {
        MissionStage* s = AddStage(mm, "A");
        // One row for each state. The primary flag alternates from true, so Hidden, Pending and
        // Complete are primary while InProgress and Failed are not.
        const std::pair<const char*, O> rows[] = {{"Hidden one", O::Hidden},
                                                  {"Reach the beacon", O::InProgress},
                                                  {"Scan the wreck", O::Pending},
                                                  {"Save the freighter", O::Failed},
                                                  {"Launch", O::Complete}};
        bool primary = true;
        for (auto [brief, state] : rows) {
            auto o = InState(state);
            o->brief = brief;
            o->primary = primary;
            primary = !primary;
            s->AddObjective(std::move(o));
        }
    });
    // The text is taken from the registry's current mission, and the builder above runs only in
    // ResetMission. Both steps must come before AllToString is called.
    registry().currentMission = m;
    m->ResetMission(false);
    // With false, the Hidden and Pending rows are left out and no row carries a mark. Complete is
    // the one state written without a colour.
    EXPECT_EQ(Objective::AllToString(false),
              "Reach the beacon: <color=yellow>In Progress</color>\n"
              "Save the freighter: <color=red>Failed</color>\n"
              "Launch: Complete\n");
    // The colour of the mark shows the primary flag: yellow for primary objectives such as
    // "Launch", orange for the others such as "Reach the beacon".
    const std::string yellow = "<size=40><color=yellow><b>!</b></color></size> ";
    const std::string orange = "<size=40><color=orange><b>!</b></color></size> ";
    // With true, the Pending row joins the list in grey and each row gets its mark. The Hidden row
    // stays out even now.
    EXPECT_EQ(Objective::AllToString(true), orange + "Reach the beacon: <color=yellow>In Progress</color>\n" +
                                                yellow + "Scan the wreck: <color=grey>Pending</color>\n" +
                                                orange + "Save the freighter: <color=red>Failed</color>\n" +
                                                yellow + "Launch: Complete\n");
}

TEST_F(MissionModelTest, StarsAreKeptPerDifficultyAndOnlyForCampaignMissions) {
    // Written before the mission exists, because the stored stars are read at the moment the
    // mission gets its number.
    prefs().SetInt("missionStar5_0", 1);
    Mission* five = AddMission("Five", 5, [](Mission*) {});
    EXPECT_EQ(five->highestStarLevel[0], 1);  // read when the number was set
    EXPECT_EQ(five->GetMissionStarKey(2), "missionStar5_2");

    // StoreStarLevel takes the difficulty from this global, so it picks both the array slot and
    // the key that are written.
    Config::difficultyIndex = 2;
    five->StoreStarLevel(3);
    EXPECT_EQ(prefs().GetInt("missionStar5_2", -1), 3);
    prefs().SetInt("missionStar5_2", 9);  // so a write would show
    five->StoreStarLevel(2);
    EXPECT_EQ(five->highestStarLevel[2], 3);
    EXPECT_EQ(prefs().GetInt("missionStar5_2", -1), 9) << "a lower level writes nothing";

    Config::difficultyIndex = 4;
    // A lower level followed by a higher one: 2 is stored first and 3 then replaces it. The slot
    // of difficulty 2 must keep its own 3.
    five->StoreStarLevel(2);
    five->StoreStarLevel(3);
    EXPECT_EQ(prefs().GetInt("missionStar5_4", -1), 3);
    EXPECT_EQ(five->highestStarLevel[2], 3);

    // Planted at the difficulty still in force, 4. A mission numbered 0 must neither read this
    // value into its array nor overwrite it with 3.
    prefs().SetInt("missionStar0_4", 2);
    Mission* practice = AddMission("Zero", 0, [](Mission*) {});
    practice->StoreStarLevel(3);
    EXPECT_EQ(practice->highestStarLevel, (std::array<int, 5>{}));
    EXPECT_EQ(prefs().GetInt("missionStar0_4", -1), 2);
    // Covers the other four difficulties. Index 4 is left out because the planted value is there.
    for (int d = 0; d < 4; ++d) EXPECT_FALSE(prefs().HasKey("missionStar0_" + std::to_string(d)));
}

TEST_F(MissionModelTest, StagesTakeTheNextIdAndResetRebuildsThem) {
    int builds = 0;
    Mission* m = AddMission("Ids", 0, [&](Mission* mm) {
        ++builds;
        for (int i = 0; i < 3; ++i) AddStage(mm, "A");
    });
    m->ResetMission(false);
    // The mission takes ownership and gives the id, which equals the count of stages before it:
    // the builder made 0, 1 and 2, so this one gets 3.
    MissionStage* fourth = m->AddNextStage(std::make_unique<MissionStage>());
    EXPECT_EQ(fourth->id, 3);
    EXPECT_EQ(fourth->mission, m);
    // Sets a stage, a counter and a score, so the reset below has something of each kind to clear.
    m->stageID = 2;
    m->int_values["EnemiesKilled"] = 4;
    m->AddScore("Bonus", 10);
    m->ResetMission(false);
    EXPECT_EQ(builds, 2);
    // The fourth stage came from outside the builder, so the rebuild brings back three stages, not
    // four.
    EXPECT_EQ(m->stages.size(), 3u);
    EXPECT_EQ(m->stageID, 0);
    EXPECT_TRUE(m->int_values.empty());
    EXPECT_TRUE(m->scores.empty());
    // Past the last id, which is 2. currentStage answers with null here, so callers have to check
    // for it.
    m->stageID = 7;
    EXPECT_EQ(m->currentStage(), nullptr);

    // Briefing slides keep their order; only the starting one is silent.
    MissionStage* briefing = m->stages.at(0).get();
    BriefingSlide* opening = briefing->CreateStartingSlide();
    BriefingImage* picture = briefing->CreateImageSlide(2);
    BriefingSlide* map = briefing->CreateSlide(1);
    ASSERT_EQ(briefing->briefingSlides.size(), 3u);
    EXPECT_EQ(briefing->briefingSlides[0].get(), opening);
    EXPECT_EQ(briefing->briefingSlides[1].get(), picture);
    EXPECT_EQ(briefing->briefingSlides[2].get(), map);
    // Expected chatter number and click for each slide. The number is the argument given at
    // creation, and the starting slide, which takes none, has 0.
    const std::tuple<BriefingSlideBase*, int, bool> slides[] = {
        {opening, 0, false}, {picture, 2, true}, {map, 1, true}};
    for (auto [slide, number, click] : slides) {
        EXPECT_EQ(slide->chatterNumber, number);
        EXPECT_EQ(slide->playClickSound, click);
        EXPECT_EQ(slide->delay, 0);
    }
    // The reset replaces the stages, so `briefing` and the slide pointers must not be used after
    // it; the stage is fetched afresh below.
    m->ResetMission(false);
    EXPECT_TRUE(m->stages.at(0)->briefingSlides.empty());
}

TEST_F(MissionModelTest, StandardScoresForAnUnhurtShipWithItsOrdnanceUntouched) {
    plat::GameObject* ship = plat::GameObject::Create("Ship");
    Health* health = ship->AddComponent<Health>();
    WeaponSystem* ws = ship->AddComponent<WeaponSystem>();
    Weapon* missiles = plat::GameObject::Create("Missiles")->AddComponent<Weapon>();
    missiles->maxAmmo = missiles->ammo = 6;
    ship->AddComponent<PlayerSingleton>();
    NextFrame();
    // Fitted once the ship and the weapon have taken their loads.
    health->health = health->fullHealth;
    missiles->ammo = missiles->maxAmmo;
    // Puts the launcher in the slot by hand, so that its ammunition counts as the ship's ordnance.
    ws->instantiatedSecondaryWeapon = missiles;

    Mission* m = AddMission("Scores", 1, [](Mission*) {});
    m->AddStandardScores();
    m->AddStandardScores();  // a script that adds them again changes nothing
    // 100 for completing the mission, and 100 more from the two bonuses together. How they share
    // it is not pinned here.
    EXPECT_EQ(m->TotalScore(), 200);
    ASSERT_EQ(m->scores.size(), 3u);
    EXPECT_EQ(m->scores[0], (std::pair<std::string, int>{"Completed the mission", 100}));
    EXPECT_EQ(m->scores[1].first, "Took no damage");
    EXPECT_EQ(m->scores[2].first, "Used no consumable ordinance");

    // The standard scores are not added twice, so the old ones must go before the ship's new
    // condition can be scored.
    m->scores.clear();
    // One point of damage and one spent round are enough to lose both bonuses, which leaves only
    // the 100 for completion.
    health->health = health->fullHealth - 1;
    missiles->ammo = missiles->maxAmmo - 1;
    m->AddStandardScores();
    EXPECT_EQ(m->TotalScore(), 100);
}

}  // namespace
