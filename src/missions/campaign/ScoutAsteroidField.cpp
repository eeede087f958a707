/*
 * Runs an asteroid-field scan that turns into an escape once the hidden base is found. The field
 * stage takes three kinds of input: nav points advance the scan, a location trigger makes the base
 * appear, and a sighting report starts the base's response. The scan and the sighting both lead to
 * OpenWarpHome, so either can let the player leave. Run carries the objectives and flags between
 * the handlers, and those added during play hold a shared_ptr to it so that it lasts as long as
 * they do.
 */
#include "missions/campaign/ScoutAsteroidField.h"

#include "ai/EnemyBase.h"
#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/damage/IonShield.h"
#include "missions/Mission.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/MissionWin.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "flight/LocationTrigger.h"
#include "missions/sensors/NavPoint.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;

const char* const kBrief =
    "I'm to go to asteroid field XD239 and scan the field for analysis by the Astrophysics division. This is "
    "done regularly for all asteroid fields to check how stable they are.\n\n"
    "I just need to travel to each of the marked locations to scan the necessary section of the field.";
const char* const kDebrief =
    "This is a major development and could change the outcome of the war - no one knew the enemy had a "
    "foothold in this system. It's up to us to see they don't keep it.";

// The objectives of the field stage and what the run has seen; rebuilt with the stages.
struct Run {
    Objective* scout1 = nullptr;
    Objective* scout2 = nullptr;
    Objective* scout3 = nullptr;
    Objective* warpHome = nullptr;
    // Null until the second nav point adds the lurker's objective; the kill handler that uses it
    // is registered after it is set.
    Objective* killLurker = nullptr;
    bool baseSeen = false;
    bool killedAQuickFighter = false;
};

// Goes through EnemyBase::instance, which has to stay set while the object is inactive, since
// ShowBase finds the hidden base this way. A missing base is logged here and returned as null,
// which the callers test for.
plat::GameObject* BaseObject(const MissionStage& s) {
    EnemyBase* base = EnemyBase::instance.get();
    if (!base) plat::Log::Error(MissionScript::Where(s) + ": no enemy base in the scene");
    return base ? base->gameObject() : nullptr;
}

// The warp home opens onto "WarpDestination", once.
void OpenWarpHome(const Run& run) {
    // The third nav point and the sighting can come in either order; whichever is second stops
    // here while the warp is in progress.
    if (run.warpHome->State() == O::InProgress) return;
    for (WarpRadarBlip* blip : plat::FindObjectsOfType<WarpRadarBlip>(true)) {
        if (blip->objective.get() == run.warpHome) blip->SetSpecificPosition(ScoutAsteroidField::kWarpHome);
    }
    run.warpHome->set_State(O::InProgress);
}

// Opens the next step and leaves the objective of the point just reached alone. run and self are
// the same object: the reference is for use during the call, the shared_ptr is for the kill
// handler, which outlives it.
void NavPointReached(Mission* m, MissionStage* s, Run& run, const std::shared_ptr<Run>& self, int id) {
    switch (id) {
        case 1:
            run.scout2->set_State(O::InProgress);
            MissionScript::QueueMission("Continue", 0);
            break;
        case 2: {
            run.scout3->set_State(O::InProgress);
            if (EnemySpawner* spawner = MissionScript::Spawner(*s, ScoutAsteroidField::kLurker))
                spawner->SpawnOne(EnemyType::Light, EnemySpawner::SpawnPosition::inSphere, 1,
                                  EnemySpawner::SpawnRotation::forward, ScoutAsteroidField::kLurkerId, false);
            MissionScript::QueueMission("FighterSpotted", 1);
            run.killLurker = MissionScript::AddObjective(s, "Destroy lurking enemy fighter", false, O::InProgress);
            // Registered at the second point because there is no lurker objective to set before
            // then. The lurker is known by the id it was spawned with. A kill by another team
            // fails the goal; the player's own completes it and pays 50.
            s->onEnemyKilled.AddPermanent([m, self](Enemy* dead, Team by) {
                Run& r = *self;
                if (!dead || dead->id != ScoutAsteroidField::kLurkerId) return;
                if (by != Team::Player) {
                    r.killLurker->set_State(O::Failed);
                    return;
                }
                r.killLurker->set_State(O::Complete);
                if (r.scout3->State() == O::InProgress) MissionScript::QueueMission("FighterKilled", 1);
                m->AddScore("Destroyed the lurking fighter", ScoutAsteroidField::kLurkerPoints);
            });
            break;
        }
        case 3:
            OpenWarpHome(run);
            m->AddScore("Completed the scan while under fire", ScoutAsteroidField::kScanPoints);
            break;
        default:
            break;
    }
}

// The base seen: shown on the radar, the scan cut short, the shield up after 8 s and three
// fighters launched from its hangar. Only the first report counts: a sensor that reported again
// would schedule three more launches and let the pursuit's 100 be earned twice.
void BaseSeen(Mission* m, MissionStage* s, Run& run, const std::shared_ptr<Run>& self) {
    if (run.baseSeen) return;
    run.baseSeen = true;
    // Has to come before ShowOnRadar(true) below. If the base is still hidden, ShowBase wakes it
    // and takes it off the radar, which would undo that call in the reverse order. If the trigger
    // has already shown the base, this changes nothing.
    ScoutAsteroidField::ShowBase(*s);
    OpenWarpHome(run);
    // A point that is still Pending keeps its state. scout3 is not in the list, so a scan that has
    // got as far as the third point can still be finished for its 50 points after the sighting.
    for (Objective* o : {run.scout1, run.scout2})
        if (o->State() == O::InProgress) o->set_State(O::Failed);
    MissionScript::QueueMission("BaseSpotted", 1);
    if (plat::GameObject* go = BaseObject(*s)) {
        go->GetComponent<EnemyBase>()->ShowOnRadar(true);
        // Invoke finds the method by name, so renaming TurnShieldOn or SpawnEnemyFromHanger means
        // changing these strings too. Counted from the sighting, the shield comes up at 8 s and
        // the launches follow at 16, 26 and 36 s.
        if (IonShield* shield = go->GetComponentInChildren<IonShield>(true))
            shield->Invoke("TurnShieldOn", ScoutAsteroidField::kShieldDelay);
        else
            plat::Log::Error(MissionScript::Where(*s) + ": the enemy base has no IonShield");
        if (EnemySpawner* hangar = go->GetComponentInChildren<EnemySpawner>(true)) {
            for (float delay : ScoutAsteroidField::kLaunchDelays) hangar->Invoke("SpawnEnemyFromHanger", delay);
        } else {
            plat::Log::Error(MissionScript::Where(*s) + ": the enemy base has no EnemySpawner");
        }
    }
    MissionScript::QueueMission("BaseShielded", 10);
    MissionScript::QueueMission("LaunchingFighters", 17);
    run.killedAQuickFighter = false;
    // Added at the sighting, so a Quick fighter shot down earlier earns nothing. The hangar's
    // fighter type is not set here, and the bonus depends on its being Quick. The flag then limits
    // the 100 points to the player's first such kill.
    s->onEnemyKilled.AddPermanent([m, self](Enemy* dead, Team by) {
        Run& r = *self;
        if (r.killedAQuickFighter || by != Team::Player || !dead || dead->enemyType != EnemyType::Quick) return;
        r.killedAQuickFighter = true;
        m->AddScore("Destroyed one of the pursuing fighters", ScoutAsteroidField::kQuickPoints);
    });
}

void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();

    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    BriefingSlide* map = briefing->CreateSlide(1);
    map->location.mapName = "Juniper Map";
    map->location.hardCodedLocationName = "Asteroid Field XD239";
    map->location.showPlayerLocation = true;
    briefing->needs.Map("Juniper Map").Chatter(ChatterCategory::Mission, "briefing1");

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to asteroid field XD239", true, O::InProgress, "ToAsteroidField");

    MissionUtils::AddWarpStage(m);

    MissionStage* field = MissionScript::AddStage(m, PSL::Warp, PSL::Space, ScoutAsteroidField::kField);
    run->scout1 = MissionUtils::AddFlyToObjective(field, "Fly to the first nav point", true, 1, O::InProgress);
    run->scout2 = MissionUtils::AddFlyToObjective(field, "Fly to the second nav point", true, 2, O::Pending);
    run->scout3 = MissionUtils::AddFlyToObjective(field, "Fly to the third nav point", true, 3, O::Pending);
    run->warpHome = MissionUtils::AddWarpToObjective(field, "Warp back to Brinthorn", true, O::Pending, "");
    field->needs.SpawnerWith(ScoutAsteroidField::kLurker, {EnemyType::Light})
        .WarpDestination(ScoutAsteroidField::kWarpHome);
    for (const char* key : {"IntoField", "Continue", "FighterSpotted", "FighterKilled", "BaseSpotted",
                            "BaseShielded", "LaunchingFighters"})
        field->needs.Chatter(ChatterCategory::Mission, key);
    // After the nav points are bound and the blip placed: the base hides until it is found.
    field->onStart.AddPermanent([](MissionStage* s) {
        MissionScript::QueueMission("IntoField", 1);
        // ShowBase takes activeSelf to mean already shown, so the base has to be switched off here
        // for the trigger or the sighting to have something to reveal.
        if (plat::GameObject* go = BaseObject(*s)) go->SetActive(false);
    });
    field->onNavPointReached.AddPermanent([m, field, run](NavPoint* n) {
        if (n) NavPointReached(m, field, *run, run, n->id);
    });
    // Appearing and being seen are separate steps: this makes the base visible, while the
    // objectives, chatter and launches wait for onPlayerSees. The trigger object is destroyed once
    // it has done its work.
    field->onLocationTrigger.AddPermanent([field](Enemy*, LocationTrigger* t) {
        ScoutAsteroidField::ShowBase(*field);
        if (t) plat::Destroy(t->gameObject());
    });
    field->onPlayerSees.AddPermanent([m, run](MissionStage* s, int) { BaseSeen(m, s, *run, run); });

    MissionUtils::AddWarpStage(m);

    MissionStage* dock = MissionUtils::AddDockingStage(m, true);
    dock->needs.Chatter(ChatterCategory::Mission, "Home");
    // After the builder's dock handler, which completes the objective and adds the standard lines.
    dock->onDock.AddPermanent([](MissionStage*) {
        MissionWin::additonalStartDelay = ScoutAsteroidField::kWinDialogDelay;
        MissionScript::QueueMission("Home", 2);
    });
}

}  // namespace

std::unique_ptr<Mission> ScoutAsteroidField::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "scoutasteroidfield";
    // No allowedWeapons are set for this mission, so whatever default Mission has stands.
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

void ScoutAsteroidField::ShowBase(const MissionStage& stage) {
    plat::GameObject* go = BaseObject(stage);
    // When BaseSeen calls this after the trigger has fired, returning here leaves the radar and
    // shield as they are.
    if (!go || go->activeSelf()) return;
    go->SetActive(true);
    go->GetComponent<EnemyBase>()->ShowOnRadar(false);
    if (IonShield* shield = go->GetComponentInChildren<IonShield>(true)) shield->TurnShieldOff();
}
