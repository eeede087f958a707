/*
 * Builds the missing-patrol mission as a chain of stages: briefing, undocking, warp to the gate,
 * hyper jump, the frigate fight, the jump back, warp home and docking. CreateMission fills in the
 * texts and registers BuildStages on the reset event, so the stages are put together at reset, not
 * at creation. In the fight the stage's handlers share one Run: arrival schedules a timed event,
 * that event shows the goals and launches the fighters, and the kills then complete the goals and
 * open the gate.
 */
#include "missions/campaign/LostPatrol.h"

#include <string>

#include "ai/EnemySpawner.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/drives/HyperGateController.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/briefing/BriefingSlide.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Ref = SolarSystemLocation::InSystemReference;

const char* const kBrief =
    "A routine patrol in the adjacent Fringar system has not reported in. The Colonel is sending me out to "
    "investigate.\n\nI need to warp to the hyper gate, then travel through it to Fringar.";
const char* const kDebrief =
    "Who knows how many ships the enemy trapped and destroyed by disrupting the hyper gate. Removing that frigate "
    "will have put a serious dent in whatever plans the enemy had in this sector.";
const char* const kFringarMap = "Fringar Map";
const char* const kJuniperMap = "Juniper Map";
const char* const kJuniperGate = "Hyper Gate to Fringar";
const char* const kFightersLine = "Destroyed enemy fighters";

// The frigate stage's objectives and count, made afresh by every rebuild, with the number of
// fighters read from the difficulty then.
struct Run {
    Objective* killFrigate = nullptr;
    Objective* killAll = nullptr;
    Objective* hyper = nullptr;
    int fighterCount = 2;
    int fightersKilled = 0;
};

void AddSlides(MissionStage* briefing) {
    briefing->needs.Map(kFringarMap)
        .Chatter(ChatterCategory::Mission, "briefing1")
        .Chatter(ChatterCategory::Mission, "briefing2");
    briefing->CreateSlide(1)->location.mapName = kFringarMap;
    BriefingSlide* route = briefing->CreateSlide(2);
    route->location.mapName = kFringarMap;
    route->playClickSound = false;
    route->route = {Ref("Hyper Gate to Juniper"), Ref("Hyper Gate to Exode"), Ref(plat::Vector2{-0.7f, 0.2f}),
                    Ref(plat::Vector2{-0.6f, -0.5f}),  Ref(plat::Vector2{-0.2f, -0.6f}), Ref(plat::Vector2{0.4f, -0.3f}),
                    Ref("Hyper Gate to Juniper")};
}

// The near side of the gate is visited twice. Both visits take their scene, name and map from here
// and differ in the start: PSL::Warp on the way out, PSL::Hyper on the way back.
MissionStage* JuniperGate(Mission* m, PSL start) {
    MissionStage* gate = MissionScript::AddStage(m, start, PSL::Space, "Hyper Gate");
    gate->location.hardCodedLocationName = kJuniperGate;
    gate->location.mapName = kJuniperMap;
    return gate;
}

// Clears the stages of the last run, then adds new ones in playing order. The handlers hold the
// fresh Run by shared_ptr, which keeps its counts alive after this function returns; m is captured
// as a bare pointer and has to outlive them.
void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();
    // Integer division pairs the difficulties: index 0 or 1 gives 2 fighters, 2 or 3 gives 3, and
    // 4 gives 4. The launch and the kill count both read this field, so they agree.
    run->fighterCount = LostPatrol::FighterCount(*Config::difficultyIndex);

    AddSlides(MissionUtils::AddBriefingStage(m));

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the hyper gate to Fringar", true, O::InProgress, "");
    MissionUtils::AddWarpStage(m);

    MissionStage* out = JuniperGate(m, PSL::Warp);
    MissionUtils::AddHyperToObjective(out, "Hyper to the Fringar system", false, O::InProgress);
    MissionUtils::AddHyperStage(m);

    MissionStage* fringar = MissionScript::AddStage(m, PSL::Hyper, PSL::Space, LostPatrol::kFrigateScene);
    fringar->needs.HyperGates(1);
    run->killFrigate =
        MissionScript::AddObjective(fringar, "Destroy the enemy frigate to reopen the gate", true, O::Hidden);
    run->killAll = MissionScript::AddObjective(fringar, "Destroy the enemy fighters", false, O::Hidden);
    run->hyper = MissionUtils::AddHyperToObjective(fringar, "Hyper back to the Juniper system", false, O::Pending);
    // The launch is put off by kLaunchDelay because its handler looks the frigate up among the
    // registered enemies. Without a scene manager the event is not scheduled, and the two kill
    // goals stay hidden.
    fringar->onStart.AddPermanent([](MissionStage* s) {
        if (MissionSceneManager* msm = s->sceneManager.get())
            msm->AddTimedEvent(LostPatrol::kLaunchDelay, LostPatrol::kLaunchEvent);
        else
            plat::Log::Error(MissionScript::Where(*s) + ": no mission scene manager for the launch");
    });
    fringar->onTimedEvent.AddPermanent([run](MissionStage* s, int) {
        run->killFrigate->set_State(O::InProgress);
        run->killAll->set_State(O::InProgress);
        // Registered, not merely in the scene: the frigate has started by now.
        for (const auto& e : Enemy::AllEnemies()) {
            if (!e || e->enemyType != EnemyType::Frigate) continue;
            if (EnemySpawner* bay = e->GetComponentInChildren<EnemySpawner>(true))
                bay->DelayedSpawn(EnemyType::Light, EnemySpawner::SpawnPosition::onSphere, 3000,
                                  EnemySpawner::SpawnRotation::random, run->fighterCount, 0, false);
            else
                plat::Log::Error(MissionScript::Where(*s) + ": the frigate has no EnemySpawner");
            // One frigate is enough: going on would let a second one launch another fighterCount,
            // more than the kill count expects.
            return;
        }
    });
    // Every other death counts toward the fighters, whatever it was: the scene holds only the
    // frigate and what it launches.
    fringar->onEnemyKilled.AddPermanent([m, run](Enemy* dead, Team) {
        // This branch leaves fightersKilled alone, so the two kill goals can be met in either
        // order.
        if (dead && dead->enemyType == EnemyType::Frigate) {
            run->killFrigate->set_State(O::Complete);
            run->hyper->set_State(O::InProgress);
            if (HyperGateController* gate = plat::FindObjectOfType<HyperGateController>()) gate->SetGateState(true);
            return;
        }
        // Counts first, then compares for equality. With 3 fighters the first two kills return,
        // the third completes the goal and pays 100, and a fourth would find 4 != 3 and return, so
        // a run pays once.
        if (++run->fightersKilled != run->fighterCount) return;
        run->killAll->set_State(O::Complete);
        m->AddScore(kFightersLine, LostPatrol::kFightersPoints);
    });
    MissionUtils::AddHyperStage(m);

    MissionStage* back = JuniperGate(m, PSL::Hyper);
    back->needs.HyperGates(1);
    // Before the warp objective's handler, which places the blip: the gate shuts behind the pilot.
    back->onStart.AddPermanent([](MissionStage*) {
        if (HyperGateController* gate = plat::FindObjectOfType<HyperGateController>()) gate->SetGateState(false);
    });
    MissionUtils::AddWarpToObjective(back, "Warp back to the station", true, O::InProgress, "");
    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

std::unique_ptr<Mission> LostPatrol::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "lostpatrol";
    m->allowedWeapons = Mission::allowedWeaponsAfterMining;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}
