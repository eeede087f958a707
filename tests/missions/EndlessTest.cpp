// Survival: the hundred-fight script on the game's own fight scenes (what each fight brings in,
// where it is played, how it is won and what a win writes), and the menu's survival table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ai/EnemySpawner.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/drives/EngineState.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperDrive.h"
#include "flight/PlayerSingleton.h"
#include "flight/pickups/SpawnPickup.h"
#include "flight/drives/WarpDrive.h"
#include "flight/radarTracked.h"
#include "missions/survival/Endless.h"
#include "missions/survival/EndlessLeaderboard.h"
#include "support/MissionTestSupport.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/WarpPanel.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/PlatformServices.h"
#include "platform/xr/Headset.h"

using O = Objective::OState;
using plat::PlatformServices;

namespace {

// Fixture for the survival mission. LoadFight puts the mission at the stage before a fight and
// lets the registry step into it. The tests then take the ships from AllOfTeam, down them with
// Kill, and read the outcome from the objectives, the ship's drives, the analytics records and the
// leaderboards. Stage ids carry the layout: even ids are transits and fight c is stage 2c - 1.
class EndlessTest : public test::MissionsTest {
protected:
    EndlessTest() {
        plat::Headset::Get().SimulateHeadset(false);
        // Each fight's scene is built in the frame it starts: a build sliced by the wall clock
        // takes more frames on a busy machine, and the ships would have flown on when checked.
        plat::SceneManager::SetBuildTimeSlice(1e6);
        NextFrame();
        survival = Survival();
    }
    // Finds the mission by its title and gives null when no title matches. The registry keeps
    // ownership, so the pointer is good only while its mission list stands.
    static Mission* Survival() {
        for (const auto& m : registry().missions)
            if (m->title == "Survival") return m.get();
        return nullptr;
    }
    // Fight c, loaded as the flow loads it: from the transit stage before it.
    bool LoadFight(int c) {
        registry().currentMission = survival;
        survival->ResetMission(false);
        // Fight c is stage 2c - 1, so the stage before it is 2c - 2 and NextStage makes the last
        // step. For fight 5 that is stage 8, then stage 9, whose scene is SceneFor(4), as SceneFor
        // counts fights from zero.
        survival->stageID = 2 * c - 2;
        registry().NextStage();
        if (!WaitForScene(Endless::SceneFor(c - 1))) return false;
        Frames(2);
        // The scene alone does not tell which fight is on, since several fights share one scene,
        // so the stage id is checked too. A false return means the fight was not reached.
        return survival->currentStage()->id == 2 * c - 1;
    }
    // Skips empty references and ships whose object is inactive. The result is a separate list, so
    // a test can kill ships while walking it without disturbing the one that Enemy keeps.
    static std::vector<Enemy*> AllOfTeam(Team t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->team == t && e->gameObject()->activeInHierarchy()) out.push_back(e.get());
        return out;
    }
    // No frame is run after the kill. Tests read the objectives and the drives on the next line,
    // so the win has to be handled within this call.
    static void Kill(Enemy* e) { e->GetComponent<Health>()->Kill(); }
    // Counts over everything recorded so far, not since the last call, which is why the tests can
    // expect exactly one report after a win and again after later deaths.
    static int EndlessReports() {
        int n = 0;
        for (const auto& e : plat::AnalyticsSink::Recorded()) n += e.name == "Endless";
        return n;
    }
    // Gives the scores alone, best first and ten at most. An empty list can mean a board nobody
    // has written to.
    std::vector<long long> Board(const std::string& name) {
        std::vector<long long> scores;
        PlatformServices::Get().GetLeaderboardEntries(
            name, 10, plat::LeaderboardFilter::None, plat::LeaderboardStart::Top,
            [&](const plat::ServiceResult<plat::LeaderboardPage>& r) {
                for (const auto& e : r.value.entries) scores.push_back(e.score);
            });
        // The answer arrives during this frame and its callback writes to the local list by
        // reference, so the frame must run before the function returns.
        Frames(1);
        return scores;
    }
    template <class T>
    static T* OnShip() {
        return PlayerSingleton::player.get()->GetComponentInChildren<T>(true);
    }

    Mission* survival = nullptr;
};

TEST_F(EndlessTest, AHundredFightsBetweenWarpTransitsThenDocking) {
    ASSERT_NE(survival, nullptr);
    EXPECT_EQ(survival->campaignNum, 0);
    EXPECT_FALSE(survival->showMap);
    EXPECT_EQ(survival->brief.substr(0, 30), "During my last hyper transit a");
    EXPECT_NE(survival->brief.find("Korvane to be thrown far behind enemy lines.\n\nI'm trying"), std::string::npos);
    survival->ResetMission(false);
    // 101 transits (ids 0 to 200, even), 100 fights (ids 1 to 199, odd) and the docking stage 201
    // make 202.
    ASSERT_EQ(survival->stages.size(), 202u);
    for (int id = 0; id <= 200; id += 2) EXPECT_EQ(survival->stages.at(id)->sceneName, "In Warp") << id;
    // The scene cycle: six places, the seventh fight back in deep space.
    const char* cycle[] = {"Deep Space", "Few Asteroids", "Deep Space", "Nebula", "Deep Space", "Gas Giant",
                           "Deep Space"};
    // Here n counts fights from zero, so fight n + 1 is stage 2n + 1. The seventh, n = 6, is stage
    // 13, and 6 % 6 = 0 takes it back to the first place of the cycle.
    for (int n = 0; n < 7; ++n) EXPECT_EQ(survival->stages.at(2 * n + 1)->sceneName, cycle[n]) << n;
    EXPECT_EQ(survival->stages.at(199)->sceneName, "Nebula");  // fight 99 (n = 99, 99 % 6 = 3)
    const MissionStage& fight = *survival->stages.at(1);
    EXPECT_EQ(fight.start, PlayerStartLocation::Warp);
    EXPECT_EQ(fight.environment, PlayerStartLocation::Space);
    ASSERT_EQ(fight.objectives.size(), 2u);
    EXPECT_EQ(fight.objectives.at(0)->brief, "Destroy all enemies");
    EXPECT_EQ(fight.objectives.at(0)->State(), O::InProgress);
    EXPECT_EQ(fight.objectives.at(1)->brief, "Warp towards friendly space");
    // The warp out waits for the fight: it stays pending until the first objective completes,
    // which the tests of a win check below.
    EXPECT_EQ(fight.objectives.at(1)->State(), O::Pending);
    const MissionStage& last = *survival->stages.at(201);
    EXPECT_TRUE(last.isFinalStage);
    EXPECT_EQ(last.sceneName, "Base");
}

// The rows show a fight's number as its count of fighters up to eight, with a lone frigate in
// place of the fighters in fights 5 and 15. Pickups come in 3 and 15 but not in 6, so being a
// multiple of three is not enough for one.
TEST_F(EndlessTest, EachFightBringsItsShipsFrigateAndPickupAndJamsTheDrives) {
    struct Row {
        int c;
        int ships;
        bool frigate, pickup;
    };
    // Fights 2, 4 and 6 also load the three other fight scenes.
    const Row rows[] = {{1, 1, false, false}, {2, 2, false, false}, {3, 3, false, true},
                        {4, 4, false, false}, {5, 0, true, false},  {6, 6, false, false},
                        {8, 8, false, false}, {15, 0, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c);
        ASSERT_TRUE(LoadFight(r.c));
        int fighters = 0, frigates = 0;
        const plat::Vector3 centre = plat::GameObject::Find("EnemySpawner")->transform()->position();
        float farthest = 0;
        for (Enemy* e : AllOfTeam(Team::Enemy)) {
            farthest = std::max(farthest, (e->transform()->position() - centre).magnitude());
            if (e->enemyType == EnemyType::Frigate) {
                ++frigates;
            } else {
                // The range check leans on the order of the enum: the fighter types must lie
                // between Light and Quick. A new type placed between them would pass here as a
                // fighter.
                EXPECT_GE(int(e->enemyType), int(EnemyType::Light));
                EXPECT_LE(int(e->enemyType), int(EnemyType::Quick));
                ++fighters;
            }
        }
        EXPECT_EQ(fighters, r.ships);
        // Spread about the spawner (not all on its centre, as the scene's random tables would put
        // them: they fill only after the fight has started).
        EXPECT_LE(farthest, (r.frigate ? Endless::kFrigateSpread : Endless::kShipSpread) + 50);
        // A single ship may land near the centre by chance, so the lower bound is asked only where
        // there are two or more to spread.
        if (r.ships >= 2) {
            EXPECT_GT(farthest, 100);
        }
        EXPECT_EQ(frigates, r.frigate ? 1 : 0);
        int pickups = 0;
        for (SpawnPickup* p : plat::FindObjectsOfType<SpawnPickup>(true)) {
            ++pickups;
            EXPECT_FLOAT_EQ(p->delayBeforeFirstSpawn, 0.1f);
            EXPECT_EQ(p->maxSpawns, 1);
            EXPECT_TRUE(p->inSingleplayer);
        }
        EXPECT_EQ(pickups, r.pickup ? 1 : 0);
        // The two drives are held in different states: the warp drive is jammed, which a win turns
        // to ready, while the hyper drive is offline.
        EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Jammed);
        EXPECT_EQ(OnShip<HyperDrive>()->state, EngineState::Offline);
    }
    // Fight 8 is the most any fight brings.
    for (int c = 9; c <= 100; ++c) {
        // Multiples of five are left out because a frigate fight has no count of eight to check;
        // the table has 0 ships for 5 and 15.
        if (c % 5 == 0) continue;
        EXPECT_EQ(Endless::PlanFor(c).ships, 8) << c;
    }
}

// Every ship of fights 1 to 20, over a few seeds, is one a player can find and reach: on the
// radar, drawn, clear of the rocks and near the fight, built from its type's template; and the
// three fighter types all turn up.
TEST_F(EndlessTest, EveryShipOfTheFirstTwentyFightsCanBeFound) {
    const int bigMass = plat::Layers::NameToLayer("BigMass");
    std::map<EnemyType, int> seen;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        for (int c = 1; c <= 20; ++c) {
            SCOPED_TRACE("fight " + std::to_string(c) + ", seed " + std::to_string(seed));
            // Seeded before the load, since the ships are placed during it. With at most 20
            // fights, seed * 100 + c differs for each pair: seed 3, fight 7 gives 307, and a
            // failure can be replayed from its trace.
            plat::Random::InitState(seed * 100 + unsigned(c));
            ASSERT_TRUE(LoadFight(c));
            auto* spawner = plat::GameObject::Find("EnemySpawner")->GetComponent<EnemySpawner>();
            const plat::Vector3 arrival = plat::GameObject::FindWithTag("PlayerSpawn_Warp")->transform()->position();
            std::vector<const plat::SphereCollider*> rocks;
            // Only spheres on the BigMass layer count as rocks; other colliders in the scene are
            // not held against a ship's place.
            for (const plat::SphereCollider* col : plat::FindObjectsOfType<plat::SphereCollider>(false))
                if (col->gameObject()->layer() == bigMass) rocks.push_back(col);
            const std::vector<Enemy*> enemies = AllOfTeam(Team::Enemy);
            // Without this, a fight that brought no ships would pass, as the checks below would
            // have nothing to run on.
            ASSERT_FALSE(enemies.empty());
            for (Enemy* e : enemies) {
                ++seen[e->enemyType];
                const std::string name = e->gameObject()->name();
                // The part of the name before its first space must be the template's name, so
                // whatever follows the space is free. A name with no space is compared whole,
                // because substr takes npos as the rest of the string.
                EXPECT_EQ(name.substr(0, name.find(' ')), spawner->TemplateFor(e->enemyType).name);
                const radarTracked* blip = e->GetComponent<radarTracked>();
                EXPECT_TRUE(blip && blip->VisibleOnRadar()) << name << " is not on the radar";
                EXPECT_NE(e->GetComponentInChildren<plat::MeshRenderer>(), nullptr) << name << " is not drawn";
                const plat::Vector3 at = e->transform()->position();
                EXPECT_LT((at - arrival).magnitude(), 6000) << name;
                for (const plat::SphereCollider* rock : rocks)
                    EXPECT_GT((at - rock->transform()->position()).magnitude(), rock->radius() + e->radius)
                        << name << " inside " << rock->gameObject()->name();
            }
        }
    }
    // Counted over all seeds and fights, as a single fight need not bring every type.
    EXPECT_GT(seen[EnemyType::Light], 0);
    EXPECT_GT(seen[EnemyType::Heavy], 0);
    EXPECT_GT(seen[EnemyType::Quick], 0);
    EXPECT_GT(seen[EnemyType::Frigate], 0);
}

TEST_F(EndlessTest, TheFlightTestScenesParkedFighterIsNoPartOfAFightThere) {
    ASSERT_TRUE(LoadFight(1));
    ASSERT_EQ(Endless::SceneFor(0), std::string("Deep Space"));
    EXPECT_EQ(plat::GameObject::Find("Parked Fighter"), nullptr);
    std::vector<Enemy*> enemies = AllOfTeam(Team::Enemy);
    // Exactly one: a second enemy left standing in the scene would show here, and the kill below
    // would then not be the last.
    ASSERT_EQ(enemies.size(), 1u);
    Kill(enemies[0]);
    EXPECT_EQ(survival->currentStage()->objectives.at(0)->State(), O::Complete);
    EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Ready);
}

TEST_F(EndlessTest, TheGasGiantsMoonletDeniesWarpsAboutItsFight) {
    ASSERT_TRUE(LoadFight(6));
    ASSERT_EQ(Endless::SceneFor(5), std::string("Gas Giant"));
    Seconds(0.2f);  // the nav computer builds its tabs
    auto* screen = OnShip<NavCompController>();
    screen->ShowTab(NavCompController::ActiveTab::Warp);
    auto* panel = dynamic_cast<WarpPanel*>(screen->activePanel.get());
    ASSERT_NE(panel, nullptr);
    // The fight is won first so that the warp drive is out of its jam; what denies the warp
    // further down is then the moonlet.
    for (Enemy* e : AllOfTeam(Team::Enemy)) Kill(e);
    plat::Transform* ship = PlayerSingleton::player.get()->transform();
    const plat::Vector3 moonlet = plat::GameObject::Find("Asteroids/Moonlet")->transform()->position();
    // The curvature line of the Warp tab where the ship is put.
    auto curvatureAt = [&](plat::Vector3 at) {
        ship->set_position(at);
        // Gives the drive's checks and the panel time to take in the new position before the text
        // is read.
        Seconds(1.1f);
        const std::string right = panel->rightJustifiedText->text();
        // Cuts out the second line: in "a\nFlat\nb" from is 2, the next break is at 6, and
        // substr(2, 4) gives "Flat". If the second line is the last, the length runs past the end
        // and substr stops there.
        const size_t from = right.find('\n') + 1;
        return right.substr(from, right.find('\n', from) - from);
    };
    EXPECT_EQ(curvatureAt(plat::GameObject::FindWithTag("PlayerSpawn_Warp")->transform()->position()), "Flat");
    // 1500 out: clear of the rock itself, not of its pull.
    EXPECT_EQ(curvatureAt(moonlet + plat::Vector3{0, 1500, 0}), "<color=red>Too close to large mass</color>");
    // These checks must come before the next curvatureAt call, which moves the ship: they hold for
    // the spot 1500 above the moonlet. At 2600 the pull is gone, so the limit lies between the
    // two.
    EXPECT_EQ(OnShip<WarpDrive>()->denialCheck, 1);
    EXPECT_TRUE(OnShip<WarpDrive>()->distanceCheck);
    EXPECT_FALSE(panel->warpButton->interactable);
    EXPECT_EQ(curvatureAt(moonlet + plat::Vector3{0, 2600, 0}), "Flat");
}

TEST_F(EndlessTest, TheLastEnemyWinsOnceAndWritesTheFightToTheDifficultysBoard) {
    // Set before the fight is loaded; the index also ends the name of the board, here Endless2.
    Config::SetDifficulty(2);
    ASSERT_TRUE(LoadFight(12));
    std::vector<Enemy*> enemies = AllOfTeam(Team::Enemy);
    ASSERT_GE(enemies.size(), 8u);
    const MissionStage& stage = *survival->currentStage();
    // Written as i + 1 < size so that the last ship is left alive and an empty list cannot wrap
    // the unsigned size below zero.
    for (size_t i = 0; i + 1 < enemies.size(); ++i) Kill(enemies[i]);
    EXPECT_EQ(stage.objectives.at(0)->State(), O::InProgress) << "one enemy left";
    EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Jammed);
    Kill(enemies.back());
    EXPECT_EQ(stage.objectives.at(0)->State(), O::Complete);
    EXPECT_EQ(stage.objectives.at(1)->State(), O::InProgress);
    EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Ready);
    EXPECT_EQ(EndlessReports(), 1);
    const auto& report = plat::AnalyticsSink::Recorded().back();
    EXPECT_EQ(std::get<int>(report.fields.at("Level")), 12);
    EXPECT_EQ(Board("Endless2"), (std::vector<long long>{12}));

    // A friend (or anything else) dying after the win changes nothing and writes nothing again.
    log.Clear();
    // The handler is called directly, as if another death were reported after the win. The report
    // count must stay at one and the log, emptied just before, must hold no new survival line.
    registry().OnEnemyKilled(enemies.back(), Team::Friend);
    Frames(1);
    EXPECT_EQ(EndlessReports(), 1);
    EXPECT_FALSE(log.Contains("survival jumps"));

    // A worse run later does not replace the best.
    Config::RecordSurvivalJump(3);
    // The write needs a frame to run. Difficulty is still 2, so the 3 goes against the 12 on the
    // same board and loses, and Endless3 stays empty.
    Frames(1);
    EXPECT_EQ(Board("Endless2"), (std::vector<long long>{12}));
    EXPECT_TRUE(Board("Endless3").empty());
}

TEST_F(EndlessTest, TheFrigateWinsItsFightWithOtherEnemiesStillFlying) {
    ASSERT_TRUE(LoadFight(5));
    auto* spawner = plat::GameObject::Find("EnemySpawner")->GetComponent<EnemySpawner>();
    // Fight 5 brings no fighters of its own, so one is added to be still flying when the frigate
    // goes down.
    spawner->SpawnOneAt(EnemyType::Light, EnemySpawner::SpawnPosition::inSphere, 800,
                        EnemySpawner::SpawnRotation::random, 0, nullptr, false);
    Frames(1);
    Enemy* frigate = nullptr;
    for (Enemy* e : AllOfTeam(Team::Enemy))
        if (e->enemyType == EnemyType::Frigate) frigate = e;
    ASSERT_NE(frigate, nullptr);
    Kill(frigate);
    // Shows that the win below is the frigate's doing and not that of the last enemy falling.
    EXPECT_TRUE(Enemy::AnyOfTeam(Team::Enemy));
    EXPECT_EQ(survival->currentStage()->objectives.at(0)->State(), O::Complete);
    EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Ready);
    // This test sets no difficulty, so the board's name is built from whichever index is current.
    EXPECT_EQ(Board("Endless" + std::to_string(*Config::difficultyIndex)), (std::vector<long long>{5}));
    // Downing the rest after the win must not report the fight a second time.
    for (Enemy* e : AllOfTeam(Team::Enemy)) Kill(e);
    EXPECT_EQ(EndlessReports(), 1);
}

// The menu's table, built in code: a table, the two labels and the two toggles.
class EndlessLeaderboardTest : public test::StartupTest {
protected:
    // The board's references are filled in before another frame runs, so it never starts up with
    // its labels or toggles unset.
    EndlessLeaderboardTest() {
        Config::Init();
        NextFrame();
        plat::GameObject* root = plat::GameObject::Create("Survival Table");
        table = plat::GameObject::Create("Table")->AddComponent<plat::Table>();
        difficulty = plat::GameObject::Create("Difficulty")->AddComponent<plat::Text>();
        error = plat::GameObject::Create("Error")->AddComponent<plat::Text>();
        error->set_text("Leaderboard not available");
        friends = plat::GameObject::Create("Friends")->AddComponent<plat::Toggle>();
        focus = plat::GameObject::Create("Focus")->AddComponent<plat::Toggle>();
        board = root->AddComponent<EndlessLeaderboard>();
        board->table = plat::Ref<plat::Table>(table);
        board->difficultyText = plat::Ref<plat::Text>(difficulty);
        board->errorText = plat::Ref<plat::Text>(error);
        board->friendsOnly = plat::Ref<plat::Toggle>(friends);
        board->playerFocus = plat::Ref<plat::Toggle>(focus);
    }
    static PlatformServices& services() { return PlatformServices::Get(); }
    // The write runs, as the user, when the next frame starts.
    void Score(const std::string& user, const std::string& boardName, long long score) {
        // The entry goes to whoever is the user when the write runs, not when it is asked for. The
        // frame at the end therefore has to pass before the next Score changes the name, or two
        // players' scores would land on one.
        services().SetUserName(user);
        services().WriteLeaderboardEntry(boardName, score, "", false, [](const auto&) {});
        Frames(1);
    }
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : table->rows()) out.push_back(r.cells);
        return out;
    }
    // Waits until the board has left its starting state, which takes part of a second. The
    // assertion in this helper ends only the helper, so the test calling it goes on after a
    // failure.
    void Started() {
        Seconds(0.6f);
        Frames(2);
        ASSERT_FALSE(board->starting);
    }

    plat::Table* table = nullptr;
    plat::Text *difficulty = nullptr, *error = nullptr;
    plat::Toggle *friends = nullptr, *focus = nullptr;
    EndlessLeaderboard* board = nullptr;
};

TEST_F(EndlessLeaderboardTest, ListsTheCurrentDifficultysBoardFromTheTopOrAmongFriends) {
    Score("Ash", "Endless2", 7);
    Score("Bea", "Endless2", 30);
    Score("Cy", "Endless2", 12);
    // A score that would top the list if the boards of two difficulties were mixed.
    Score("Bea", "Endless3", 99);
    // Score leaves the last writer as the user, so Ash is put back before the friends are set.
    services().SetUserName("Ash");
    services().SetFriends({"Cy"});
    Config::SetDifficulty(2);
    Started();
    ASSERT_EQ(table->columns().size(), 2u);
    EXPECT_EQ(table->columns()[0].title, "Player");
    EXPECT_EQ(table->columns()[1].title, "Level");
    EXPECT_EQ(table->columns()[1].alignment, plat::TextAlign::Right);
    EXPECT_FLOAT_EQ(table->columns()[1].minWidth, 100);
    EXPECT_TRUE(table->rendering());
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"Bea", "30"}, {"Cy", "12"}, {"Ash", "7"}}));
    EXPECT_EQ(difficulty->text(), "Normal");
    EXPECT_FALSE(error->gameObject()->activeSelf());

    friends->set_isOn(true);
    board->OnTogglePressed();
    EXPECT_TRUE(table->rows().empty()) << "cleared while the request is out";
    Frames(1);
    // The user is listed among the friends: Ash is shown though only Cy was named, and Bea drops
    // out.
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"Cy", "12"}, {"Ash", "7"}}));
}

TEST_F(EndlessLeaderboardTest, OfflineShowsTheErrorAndNoRows) {
    Score("Ash", "Endless2", 7);
    Config::SetDifficulty(2);
    // Hidden first, so that finding it active later proves the board turned it on.
    error->gameObject()->SetActive(false);
    services().SetFailure(plat::ServiceRequest::LeaderboardRead, PlatformServices::kNotInitialized,
                          "not logged in");
    Started();
    EXPECT_TRUE(error->gameObject()->activeSelf());
    EXPECT_TRUE(table->rows().empty());
    // Without the platform library at all, the same.
    services().ClearFailure(plat::ServiceRequest::LeaderboardRead);
    // With the failure lifted the same button fills the table again, which also gives the next
    // step a row to lose.
    board->OnDifficultyButtonClicked();
    Frames(1);
    ASSERT_EQ(table->rows().size(), 1u);
    services().SimulateMissingLibrary(true);
    board->OnDifficultyButtonClicked();
    // No frame is run here: without the library the error shows and the rows go within the click
    // itself.
    EXPECT_TRUE(error->gameObject()->activeSelf());
    EXPECT_TRUE(table->rows().empty());
    // The services are one shared instance, so the setting is put back for whatever runs next.
    services().SimulateMissingLibrary(false);
}

TEST_F(EndlessLeaderboardTest, TheLabelNamesTheBoardShownAndOnlyTheNewestRequestFills) {
    Score("Ash", "Endless2", 7);
    Score("Bea", "Endless3", 40);
    Config::SetDifficulty(2);
    Started();
    // The difficulty changes while the request is out: the rows are still board 2's, and so is
    // the label.
    board->OnDifficultyButtonClicked();
    // Changed after the click but before the answer, so the board must remember which difficulty
    // it asked for and not read the current one when the rows arrive.
    Config::SetDifficulty(3);
    Frames(1);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"Ash", "7"}}));
    EXPECT_EQ(difficulty->text(), "Normal");
    Config::SetDifficulty(2);
    // Two requests out at once: the first answer is for the board no longer asked for.
    board->OnDifficultyButtonClicked();
    Config::SetDifficulty(3);
    board->OnDifficultyButtonClicked();
    // Both answers are due in this frame. Ash's row from board 2 must not appear, neither in place
    // of Bea's nor beside it.
    Frames(1);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"Bea", "40"}}));
    EXPECT_EQ(difficulty->text(), "Hard");
    // An answer for a table that is gone touches nothing.
    board->OnDifficultyButtonClicked();
    // Destroyed with a request still out. The two frames give the answer time to come, and the
    // zero count afterwards shows that it is no longer waiting.
    plat::Destroy(board->gameObject());
    Frames(2);
    EXPECT_EQ(services().pendingAnswers(), 0u);
}

}  // namespace
