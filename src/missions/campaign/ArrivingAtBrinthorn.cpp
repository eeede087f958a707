/*
 * Builds a mission as a chain of stages: two flown in Vespera, then the arrival in Juniper and the
 * docking, with warp and hyper stages between them. CreateMission fills in the texts and hangs
 * BuildStages on the mission's reset event, so the stages come into being when that event fires
 * and are made anew at each reset. BuildStages in turn hangs the public static handlers on the
 * stages' own start and dock events. Where a MissionUtils builder adds a handler to the same
 * event, the order of registration decides which runs first.
 */
#include "missions/campaign/ArrivingAtBrinthorn.h"

#include "ai/EnemySpawner.h"
#include "cockpit/camera/ScreenFader.h"
#include "flight/drives/EngineState.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "flight/drives/WarpDrive.h"
#include "missions/Mission.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/MissionWin.h"
#include "platform/engine/World.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;

const char* const kBrief =
    "Nearly finished my journey to space station Brinthorn in the Juniper system to reinforce the front "
    "lines. Currently in the Vespera system - one more hyper gate to go.\n\n"
    "I've a short warp jump to get to the hyper gate. Shouldn't be any trouble but weapons are loaded and "
    "ready just in case.";
const char* const kDebrief =
    "After that little burst of excitement I'm glad to finally be on board station Brinthorn. Now to report "
    "to the Colonel for my first assignment.";
const char* const kVesperaMap = "Vespera Map";
const char* const kFighterLine = "Destroyed enemy fighter";

// Clears the old stages first, so a second reset replaces the chain instead of doubling it. The
// killAll pointer captured below belongs to the stage built in the same pass.
void BuildStages(Mission* m) {
    m->stages.clear();

    MissionStage* open = MissionScript::AddStage(m, PSL::Space, PSL::Space, "Deep Space");
    open->location.mapName = kVesperaMap;
    open->location.locationCoordinates = {0.3f, 0.2f};
    open->customSkyBoxName = ArrivingAtBrinthorn::kSky;
    MissionUtils::AddWarpToObjective(open, "Warp to the hyper gate", true, O::InProgress, "");
    // After the warp-to objective's own start handler, which places the blip.
    open->onStart.AddPermanent([](MissionStage*) { ArrivingAtBrinthorn::FirstStageOnStart(); });

    MissionUtils::AddWarpStage(m);

    // Follows a warp stage, so the player starts here by warp. The spawner and enemy type declared
    // as needs are the ones FightStageOnStart uses; change both places together.
    MissionStage* gate = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Hyper Gate");
    gate->location.mapName = kVesperaMap;
    gate->location.hardCodedLocationName = "Hyper Gate to Juniper";
    gate->customSkyBoxName = ArrivingAtBrinthorn::kSky;
    gate->needs.SpawnerWith(ArrivingAtBrinthorn::kSpawner, {EnemyType::Light});
    MissionUtils::AddHyperToObjective(gate, "Hyper to the Juniper system", true, O::InProgress);
    Objective* killAll = MissionScript::AddObjective(gate, "Destroy the enemy fighter", false, O::InProgress);
    gate->onStart.AddPermanent([](MissionStage* s) { ArrivingAtBrinthorn::FightStageOnStart(*s); });
    // Whatever dies here is taken for the fighter (it is the stage's only ship); the first death
    // decides, so a later one cannot turn a completed fight into a failed one.
    gate->onEnemyKilled.AddPermanent([m, killAll](Enemy*, Team byTeam) {
        if (killAll->State() != O::InProgress) return;
        // A kill credited to another team fails the objective for good, since the check above then
        // turns later deaths away. Points are given for the player's own kill only.
        if (byTeam != Team::Player) {
            killAll->set_State(O::Failed);
            return;
        }
        killAll->set_State(O::Complete);
        m->AddScore(kFighterLine, ArrivingAtBrinthorn::kFighterPoints);
    });

    MissionUtils::AddHyperStage(m);

    MissionStage* arrive = MissionScript::AddStage(m, PSL::Hyper, PSL::Space, "Hyper Gate");
    arrive->location.hardCodedLocationName = "Hyper Gate to Vespera";
    arrive->needs.HyperGates(1).Chatter(ChatterCategory::Mission, "WelcomeToSystem");
    // Before the warp-to objective's handler: the gate closes behind the pilot first.
    arrive->onStart.AddPermanent([](MissionStage*) { ArrivingAtBrinthorn::ExitHyperOnStart(); });
    MissionUtils::AddWarpToObjective(arrive, "Warp to station Brinthorn", true, O::InProgress, "");

    MissionUtils::AddWarpStage(m);

    MissionStage* dock = MissionUtils::AddDockingStage(m, true);
    dock->needs.Chatter(ChatterCategory::Mission, "WelcomeToBrinthorn");
    // After the builder's dock handler, which completes the objective and adds the standard lines.
    dock->onDock.AddPermanent([](MissionStage*) { ArrivingAtBrinthorn::DockStageOnStart(); });
}

}  // namespace

std::unique_ptr<Mission> ArrivingAtBrinthorn::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "arriving";
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

void ArrivingAtBrinthorn::FirstStageOnStart() {
    if (ScreenFader* f = plat::FindObjectOfType<ScreenFader>())
        f->StartFadeFromColour(plat::Color::black(), kFadeIn);
}

void ArrivingAtBrinthorn::FightStageOnStart(const MissionStage& stage) {
    // Only the gate leads on from here.
    if (WarpDrive* wd = MissionScript::OnPlayer<WarpDrive>()) wd->state = EngineState::Offline;
    // Set straight to ready without regard to the fight, so the jump does not wait for the fighter
    // to be destroyed.
    if (HyperDrive* hd = MissionScript::OnPlayer<HyperDrive>()) hd->state = EngineState::Ready;
    // Without a spawner no fighter is sent, but the drive states set above still hold.
    if (EnemySpawner* spawner = MissionScript::Spawner(stage, kSpawner))
        spawner->DelayedSpawnOne(EnemyType::Light, EnemySpawner::SpawnPosition::inSphere, kFighterSpread,
                                 EnemySpawner::SpawnRotation::random, 0, false);
}

void ArrivingAtBrinthorn::ExitHyperOnStart() {
    if (HyperGateController* gate = plat::FindObjectOfType<HyperGateController>()) gate->SetGateState(false);
    MissionScript::QueueMission("WelcomeToSystem", kLineDelay);
}

// Called from the stage's onDock, not its onStart. The line is queued with a delay of 2 while the
// win dialog is held back by 6 extra, which leaves about 4 of the extra for the line itself.
void ArrivingAtBrinthorn::DockStageOnStart() {
    MissionWin::additonalStartDelay = kWinDialogDelay;
    MissionScript::QueueMission("WelcomeToBrinthorn", kLineDelay);
}
