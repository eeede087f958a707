/*
 * Lays the mission out as a chain of stages, rebuilt at each reset: briefing, undocking, the
 * wreck, the fight and docking, with warp stages between the places. The handlers move the player
 * on by changing objectives: the end of a chatter line opens the warp from the wreck, and the
 * third kill opens the warp home. The kill count lives in the mission's named counters, not in the
 * handlers.
 */
#include "missions/campaign/LoneFighter.h"

#include "ai/EnemySpawner.h"
#include "missions/Mission.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/chatter/Chatter.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;

const char* const kBrief =
    "There's been a report of an enemy scout ship in the sector. I've been assigned to go to its last "
    "reported position and eliminate it.";
const char* const kDebrief =
    "Safely back on Brinthorn, now to report to the Colonel and let him chew out the Intel section for not "
    "knowing the difference between one scout ship and three.";
const char* const kJuniperMap = "Juniper Map";
const char* const kFightersLine = "Destroyed enemy fighters";

// The stages are added in the order they are played, so moving a block here changes the route.
void BuildStages(Mission* m) {
    m->stages.clear();

    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    briefing->needs.Map(kJuniperMap)
        .Chatter(ChatterCategory::Mission, "briefing1")
        .Chatter(ChatterCategory::Mission, "briefing2");
    briefing->CreateSlide(1)->location.mapName = kJuniperMap;
    BriefingSlide* scout = briefing->CreateSlide(2);
    // Same map as the first slide, now with a position on it.
    scout->location = {kJuniperMap, "", {-0.7f, 0.2f}, true};
    scout->playClickSound = false;

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the patrol area", true, O::InProgress, "");

    MissionUtils::AddWarpStage(m);
    MissionStage* wreck = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Freighter Wreck");
    wreck->needs.Chatter(ChatterCategory::Mission, "freighter").Chatter(ChatterCategory::Mission, "scanners");
    // Hidden until the scan is read out, so its blip does not steer the drive.
    Objective* onward = MissionUtils::AddWarpToObjective(wreck, "Warp to next location", true, O::Hidden, "");
    wreck->onStart.AddPermanent([](MissionStage*) {
        MissionScript::QueueMission("freighter", 6);
        MissionScript::QueueMission("scanners", 16);
    });
    wreck->onChatterFinished.AddPermanent([onward](Chatter* c) {
        // The event also comes for the "freighter" line, so the key is checked: only the end of
        // "scanners" reveals the warp.
        if (c && c->key == "scanners") onward->set_State(O::InProgress);
    });

    MissionUtils::AddWarpStage(m);
    MissionStage* fight = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Deep Space");
    fight->location.mapName = kJuniperMap;
    fight->location.locationCoordinates = {-0.7f, -0.4f};
    fight->needs.SpawnerWith(LoneFighter::kSpawner, {EnemyType::Light});
    Objective* killAll = MissionScript::AddObjective(fight, "Destroy the enemy fighters", true, O::Hidden);
    // Created before the handlers because the kill handler captures it; it stays pending until the
    // last fighter dies.
    Objective* home = MissionUtils::AddWarpToObjective(fight, "Warp back to the station", true, O::Pending, "");
    fight->onStart.AddPermanent([m, killAll](MissionStage* s) {
        // Zeroed at each start of the stage, so a replay doesn't inherit earlier kills.
        m->int_values[LoneFighter::kKills] = 0;
        killAll->set_State(O::InProgress);
        // All three Light fighters are asked for in one call, spread within a sphere of 500.
        // Without a spawner nothing is requested.
        if (EnemySpawner* spawner = LoneFighter::GetEnemySpawner(*s))
            spawner->DelayedSpawn(EnemyType::Light, EnemySpawner::SpawnPosition::inSphere, LoneFighter::kSpread,
                                  EnemySpawner::SpawnRotation::random, LoneFighter::kFighters, 0, false);
    });
    // Every death here counts, whoever it was and whoever did it: the stage holds only the three.
    fight->onEnemyKilled.AddPermanent([m, killAll, home](Enemy*, Team) {
        // Only the exact third death passes: the first two return here, and so would a fourth,
        // which keeps the 100 points from being added twice.
        if (++m->int_values[LoneFighter::kKills] != LoneFighter::kFighters) return;
        killAll->set_State(O::Complete);
        m->AddScore(kFightersLine, LoneFighter::kFightersPoints);
        home->set_State(O::InProgress);
    });

    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

std::unique_ptr<Mission> LoneFighter::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "lonefighter";
    // The stages are built by this handler on reset, not here.
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

// Looks the spawner up at each call, so the result belongs to the given stage's scene; callers
// must check for null.
EnemySpawner* LoneFighter::GetEnemySpawner(const MissionStage& stage) {
    return MissionScript::Spawner(stage, kSpawner);
}
