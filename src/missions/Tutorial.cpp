/*
 * Builds the training mission as seven stages and scripts each one through handlers added to its
 * events. CreateMission only fills in the mission's data and hooks BuildStages to the reset event,
 * which makes the stages. Within a stage, start, trigger, nav point and kill handlers queue radio
 * lines and set timed events, and the timed events reveal the next objective. Handlers of one run
 * share a Run object, so a repeated event doesn't play its lines twice. What the handlers look up
 * in the scene or say on the radio is also declared in the stage's needs, and the two must be
 * changed together.
 */
#include "missions/Tutorial.h"

#include <array>
#include <utility>

#include "ai/AI_Firing.h"
#include "ai/AI_Steering.h"
#include "ai/EnemySpawner.h"
#include "cockpit/pointer/EventSystemWatcher.h"
#include "flight/Enemy.h"
#include "flight/LocationTrigger.h"
#include "flight/PlayerSingleton.h"
#include "flight/SituationalMusic.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperGateController.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/MissionWin.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/sensors/NavPoint.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;

const char* const kBrief = "Welcome to Korvane pilot training. Please follow the tutor's instructions.";
const char* const kDebrief = "Korvane pilot training complete";

// Per run: made with the stages, so a restarted tutorial plays every line again.
struct Run {
    // Set by the player's first crossing of the hangar mouth trigger.
    bool cruiseLinesPlayed = false;
    // Set when the nav point is first reached; it also keeps the warp event from being timed a
    // second time.
    bool navCompLinesPlayed = false;
    // Set by the first kill in the target stage, so the other targets' deaths neither repeat the
    // lesson nor add another warp event.
    bool homingLinesPlayed = false;
};

void Say(const char* key, float delay) {
    MissionScript::Queue(ChatterCategory::Tutorial, key, delay);
}

// Say doesn't look at these declarations, so a key used in a handler but left out here would
// escape the contract check. Keep each stage's list equal to what its handlers say.
void Declare(MissionStage* s, std::initializer_list<const char*> keys) {
    for (const char* k : keys) s->needs.Chatter(ChatterCategory::Tutorial, k);
}

// Without a scene manager the event is logged and dropped, and whatever objective or line it would
// have brought never comes.
void AddTimedEvent(const MissionStage& s, float seconds, int id) {
    if (MissionSceneManager* msm = s.sceneManager.get())
        msm->AddTimedEvent(seconds, id);
    else
        plat::Log::ErrorFormat("{0}: no mission scene manager for timed event {1}", MissionScript::Where(s), id);
}

void DestroySceneObject(const MissionStage& s, const char* name) {
    if (plat::GameObject* go = MissionScript::SceneObject(s, name)) plat::Destroy(go);
}

// Compares ship objects, and is false for a null enemy or when there is no player ship, so callers
// may pass an event's argument straight in.
bool IsPlayer(const Enemy* e) {
    const plat::GameObject* ship = PlayerSingleton::player.get().get();
    return e && ship && e->gameObject() == ship;
}

// The doors of the first door set whose hangar has the id.
void CloseHangarDoors(const MissionStage& s, int hangarId) {
    for (HangerDoors* d : plat::FindObjectsOfType<HangerDoors>(true)) {
        const Hanger* h = d->GetComponentInParent<Hanger>();
        if (h && h->id == hangarId) {
            d->CloseDoors();
            return;
        }
    }
    plat::Log::ErrorFormat("{0}: no doors of hangar {1} to close", MissionScript::Where(s), hangarId);
}

// The timed half of the first stage. The ids are labels, not an order: 8 comes 10 seconds after
// the start, 1 at 25 seconds, and 3 is timed only when the nav point is reached. The pilot
// therefore sees the objective 15 seconds before the engine is switched to Active. Unknown ids are
// ignored.
void UndockStageTimedEvent(MissionStage& s, int id, Objective* flyTo, Objective* warpTo) {
    switch (id) {
        case Tutorial::kShowNavPointEvent:
            flyTo->set_State(O::InProgress);
            Say("NavPointShort", 0);
            Say("SelectTarget", 0);
            break;
        case Tutorial::kEngineEvent:
            Say("Out", 0);
            if (Engine* e = MissionScript::OnPlayer<Engine>()) e->set_State(EngineState::Active);
            Say("Online", 0);
            break;
        case Tutorial::kWarpEvent: {
            // A missing blip is logged here, but the objective is still shown and the lines still
            // play, so the script goes on either way.
            WarpRadarBlip* blip = plat::FindObjectOfType<WarpRadarBlip>();
            if (blip && MissionScript::SceneObject(s, Tutorial::kWarpDestination))
                blip->SetSpecificPosition(Tutorial::kWarpDestination);
            else if (!blip)
                plat::Log::ErrorFormat("{0}: no warp blip to place", MissionScript::Where(s));
            warpTo->set_State(O::InProgress);
            Say("WarpInfo", 0);
            Say("WarpGuidance", 0);
            Say("WarpGuidance2", 0);
            Say("ActivateWarp", 0);
            break;
        }
        default:
            break;
    }
}

// Both objectives start hidden and are revealed by UndockStageTimedEvent, which gets them as raw
// pointers held in the handler. They must therefore live as long as the stage's handlers do.
void AddUndockStage(Mission* m, const std::shared_ptr<Run>& run) {
    MissionStage* s = MissionUtils::AddUndockingStage(m, true, false);
    // The engine starts off: the pilot listens before flying.
    s->environment = PSL::Tutorial;
    s->needs.Object(Tutorial::kTurretSpawner)
        .Object(Tutorial::kWarpDestination)
        .WarpDestination(Tutorial::kWarpDestination)
        .LocationTrigger(Tutorial::kTrigger)
        .Hangar(Tutorial::kHangar);
    Declare(s, {"Welcome", "NavPointShort", "SelectTarget", "Out", "Online", "FlyTo", "Cruise1", "Cruise2",
                "Reached", "NavComp", "LogTab", "ObjectiveTab", "WarpTab", "LoadoutTab", "MapTab", "StatusTab",
                "SystemTab", "WarpInfo", "WarpGuidance", "WarpGuidance2", "ActivateWarp"});
    Objective* flyTo = MissionUtils::AddFlyToObjective(s, "Fly to the nav point", true, Tutorial::kNavPoint, O::Hidden);
    Objective* warpTo = MissionUtils::AddWarpToObjective(s, "Warp to destination", true, O::Hidden, "");
    // After the builders' handlers: the doors are already told to open.
    s->onStart.AddPermanent([](MissionStage* st) {
        // The spawner is declared as a need above although it is removed here: the contract
        // describes the scene as loaded, before this handler runs.
        DestroySceneObject(*st, Tutorial::kTurretSpawner);
        if (PlayerSingleton* p = MissionScript::OnPlayer<PlayerSingleton>()) p->OnTutorial();
        Say("Welcome", 0.5f);
        AddTimedEvent(*st, Tutorial::kShowNavPointAfter, Tutorial::kShowNavPointEvent);
        AddTimedEvent(*st, Tutorial::kEngineAfter, Tutorial::kEngineEvent);
    });
    s->onTimedEvent.AddPermanent(
        [flyTo, warpTo](MissionStage* st, int id) { UndockStageTimedEvent(*st, id, flyTo, warpTo); });
    // Only the player's ship teaches cruise here: a ship of the station's crossing the mouth
    // would otherwise take the trigger with it.
    s->onLocationTrigger.AddPermanent([run](Enemy* e, LocationTrigger* lt) {
        // The checks come before the trigger is destroyed, so another ship or another trigger id
        // leaves the lesson waiting for the player.
        if (!lt || lt->id != Tutorial::kTrigger || !IsPlayer(e)) return;
        EventSystemWatcher::NeedEventSystem(PlayerSingleton::player.get().get(), false);
        // Removing the trigger object ends its part in the stage; the flag below covers a further
        // event that still arrives.
        plat::Destroy(lt->gameObject());
        if (run->cruiseLinesPlayed) return;
        run->cruiseLinesPlayed = true;
        Say("FlyTo", 0);
        Say("Cruise1", 0);
        Say("Cruise2", 0);
    });
    // The doors are told to close each time a nav point is reached, while the flag limits the
    // lines and the warp timer to the first time. The handler doesn't look at which nav point it
    // was.
    s->onNavPointReached.AddPermanent([run, s](NavPoint*) {
        CloseHangarDoors(*s, Tutorial::kHangar);
        if (run->navCompLinesPlayed) return;
        run->navCompLinesPlayed = true;
        Say("Reached", 1);
        Say("NavComp", 1);
        Tutorial::PlayNavCompExplanation(*s);
    });
}

// The targets are spawned at the start, the first kill plays the homing lines, and 30 seconds
// later the timed event reveals the warp objective. Until a kill happens nothing here reveals that
// objective.
void AddTargetStage(Mission* m, const std::shared_ptr<Run>& run) {
    MissionStage* s = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Deep Space");
    s->location.locationCoordinates = {0, 0.6f};
    s->needs.SpawnerWith(Tutorial::kSpawner, {EnemyType::Light});
    Declare(s, {"DroppedOff", "Primary", "Homing1", "Homing2", "Homing3", "Homing4", "WarpToHyper"});
    Objective* warpTo = MissionUtils::AddWarpToObjective(s, "Warp to destination", true, O::Hidden, "");
    s->onStart.AddPermanent([](MissionStage* st) {
        Tutorial::SpawnTargets(*st);
        Say("DroppedOff", 1);
        Say("Primary", 1);
    });
    // The first death of either side, whoever is credited: the targets only die to the pilot.
    s->onEnemyKilled.AddPermanent([run, s](Enemy*, Team) {
        if (run->homingLinesPlayed) return;
        run->homingLinesPlayed = true;
        for (const char* k : {"Homing1", "Homing2", "Homing3", "Homing4"}) Say(k, 1);
        // Uses the same id as the first stage, but each stage has its own timed event handler, so
        // here it only shows the objective and queues one line.
        AddTimedEvent(*s, Tutorial::kWarpAfterKill, Tutorial::kWarpEvent);
    });
    s->onTimedEvent.AddPermanent([warpTo](MissionStage*, int id) {
        if (id != Tutorial::kWarpEvent) return;
        warpTo->set_State(O::InProgress);
        Say("WarpToHyper", 0);
    });
}

// Nothing has to be earned in this stage: the warp objective is in progress from the beginning,
// unlike the hidden ones before it, and no timed event is needed.
void AddGateStage(Mission* m) {
    MissionStage* s = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Hyper Gate");
    s->location.hardCodedLocationName = "Hyper Gate to Fringar";
    s->needs.HyperGates(1);
    Declare(s, {"ExplainHyper", "ExplainHyper2", "WarpHome"});
    MissionUtils::AddWarpToObjective(s, "Warp to destination", true, O::InProgress, "");
    s->onStart.AddPermanent([](MissionStage* st) {
        if (HyperGateController* g = plat::FindObjectOfType<HyperGateController>())
            g->SetGateState(false);
        else
            plat::Log::ErrorFormat("{0}: no hyper gate to close", MissionScript::Where(*st));
        Say("ExplainHyper", 1);
        Say("ExplainHyper2", 1);
        Say("WarpHome", 1);
    });
}

// The turret spawner is removed again because the earlier removal acted on the scene of the first
// stage.
void AddDockStage(Mission* m) {
    MissionStage* s = MissionUtils::AddDockingStage(m, false);
    s->needs.Object(Tutorial::kTurretSpawner);
    Declare(s, {"Dock", "Docked"});
    s->onStart.AddPermanent([](MissionStage* st) {
        DestroySceneObject(*st, Tutorial::kTurretSpawner);
        Say("Dock", 2);
    });
    // After the builder's dock handler, which completes the objective and adds the score lines.
    s->onDock.AddPermanent([](MissionStage*) {
        // This is a static of MissionWin, not a value of this mission, so it is set at the moment
        // of docking rather than when the stages are built.
        MissionWin::additonalStartDelay = Tutorial::kWinDialogDelay;
        Say("Docked", 0);
        plat::AnalyticsSink::TutorialComplete();
    });
}

// Runs on each mission reset. Clearing first keeps a restart from appending a second set of
// stages, and the new Run starts with its flags false. The handlers hold it by shared pointer, so
// it lives as long as they do. The order is the route: undock is stage 0, the targets 2, the gate
// 4 and the dock 6, with a warp stage between each pair.
void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();
    AddUndockStage(m, run);
    MissionUtils::AddWarpStage(m);
    AddTargetStage(m, run);
    MissionUtils::AddWarpStage(m);
    AddGateStage(m);
    MissionUtils::AddWarpStage(m);
    AddDockStage(m);
}

}  // namespace

// The mission comes back without stages; they exist only once onResetMission has fired. The caller
// owns the result.
std::unique_ptr<Mission> Tutorial::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->secondaryWeaponIndex = kSecondaryWeapon;
    m->forceMissionWeaponChoice = true;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

// The delays rise from 1 to 7 in step with the list. The warp event is timed from this same call
// and doesn't wait for the lines to end, so longer or additional lines need a larger
// kWarpAfterNavComp.
void Tutorial::PlayNavCompExplanation(MissionStage& s) {
    static constexpr std::array<std::pair<const char*, float>, 7> kTabs{{{"LogTab", 1},
                                                                        {"ObjectiveTab", 2},
                                                                        {"WarpTab", 3},
                                                                        {"LoadoutTab", 4},
                                                                        {"MapTab", 5},
                                                                        {"StatusTab", 6},
                                                                        {"SystemTab", 7}}};
    for (const auto& [key, delay] : kTabs) Say(key, delay);
    AddTimedEvent(s, kWarpAfterNavComp, kWarpEvent);
}

// Spawns the targets first and then switches off their parts one by one. Each part is looked up
// among the children and skipped if absent, so a ship template without one of them still works.
// With no spawner nothing is spawned and the music is left as it was.
void Tutorial::SpawnTargets(const MissionStage& s) {
    EnemySpawner* spawner = MissionScript::Spawner(s, kSpawner);
    if (!spawner) return;
    for (Enemy* e : spawner->Spawn(EnemyType::Light, EnemySpawner::SpawnPosition::inSphere, kTargetSpread,
                                   EnemySpawner::SpawnRotation::random, kTargets, 0, false)) {
        if (!e) continue;
        plat::GameObject* go = e->gameObject();
        if (auto* f = go->GetComponentInChildren<AI_Firing>(true)) f->set_enabled(false);
        if (auto* st = go->GetComponentInChildren<AI_Steering>(true)) st->set_enabled(false);
        if (auto* en = go->GetComponentInChildren<Engine>(true)) {
            // Set before the handler is added. When the handler later forces Offline, the state is
            // no longer Active, so a further change event from that ends at the test instead of
            // looping.
            en->set_State(EngineState::Offline);
            // A knock stalls an engine and restarts it a little later: a target's stays off.
            en->onEngineStateChanged.AddPermanent([](Engine* changed) {
                if (changed->State() == EngineState::Active) changed->set_State(EngineState::Offline);
            });
        }
        if (auto* a = go->GetComponentInChildren<plat::AudioSource>(true)) {
            // Clearing the flag covers a source that has yet to wake, and Stop covers one already
            // playing.
            a->playOnAwake = false;
            a->Stop();
        }
    }
    if (SituationalMusic* music = plat::FindObjectOfType<SituationalMusic>()) music->startCombatRange = 0;
}
