/*
 * Builds the standard mission stages and objectives and hangs on them the handlers that make them
 * work. The builders run while a script sets up its stages, before the stage's scene plays, so
 * they only declare what the scene needs and add handlers; searching for hangars, ships or nav
 * points waits until onStart. Later events from the mission registry complete the objectives.
 * Handlers capture the mission, objective and strings by value, because they run long after the
 * builder has returned.
 */
#include "missions/MissionUtils.h"

#include <memory>
#include <stdexcept>

#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerSingleton.h"
#include "flight/radarTracked.h"
#include "missions/Mission.h"
#include "missions/MissionScript.h"
#include "missions/Missions.h"
#include "missions/sensors/NavPoint.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/scene/Templates.h"

namespace {

// Both locations have the same type, so swapping them would still compile: the player's start
// comes first, the environment second.
MissionStage* AddStage(Mission* m, PlayerStartLocation start, PlayerStartLocation environment,
                       const char* scene) {
    return MissionScript::AddStage(m, start, environment, scene);
}

}  // namespace

MissionStage* MissionUtils::AddBriefingStage(Mission* m) {
    return AddStage(m, PlayerStartLocation::Dock, PlayerStartLocation::Space, "Briefing room");
}

// The flags matter together: chatter has an effect only with autoUndock, since the leaving line is
// queued by UndockSequence, which runs only then. With autoUndock false the doors stay as they
// are, and the script must start the undocking itself.
MissionStage* MissionUtils::AddUndockingStage(Mission* m, bool autoUndock, bool chatter) {
    MissionStage* s = AddStage(m, PlayerStartLocation::Dock, PlayerStartLocation::Space, "Base");
    // Declared under the same two conditions as the line is queued, so the stage asks for the
    // chatter exactly when it will play it.
    if (autoUndock && chatter) s->needs.Chatter(ChatterCategory::General, "LeaveStation");
    s->onStart.AddPermanent([m, autoUndock, chatter](MissionStage*) {
        // The hangars' radar marks go off for this stage, whether or not the undocking is
        // automatic.
        for (Hanger* h : plat::FindObjectsOfType<Hanger>(true)) {
            if (auto* blip = h->GetComponentInChildren<radarTracked>(true)) blip->set_enabled(false);
        }
        // Runs ahead of the ship checks below, so the doors open even if no player ship is found.
        if (autoUndock) UndockSequence(chatter);
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        // A missing ship or environment is logged and the stage carries on, whereas DockSequence
        // throws, because without them the player could never dock and finish.
        if (!ship) {
            plat::Log::Error("No player singleton when adding undocking stage for mission " + m->title);
            return;
        }
        auto* env = ship->GetComponentInChildren<PlayerEnvironment>(true);
        if (!env) {
            plat::Log::Error("No player environment when adding undocking stage for mission " + m->title);
            return;
        }
        env->set_Environment(PlayerStartLocation::Dock);
    });
    return s;
}

MissionStage* MissionUtils::AddWarpStage(Mission* m) {
    return AddStage(m, PlayerStartLocation::Warp, PlayerStartLocation::Warp, "In Warp");
}

MissionStage* MissionUtils::AddHyperStage(Mission* m) {
    return AddStage(m, PlayerStartLocation::Hyper, PlayerStartLocation::Hyper, "In Hyper");
}

// Docking ends the mission in a fixed order. The registry's OnDock raises onDock, where the
// objective completes and the standard scores are added; only then does NextStage see the final
// stage and complete the mission. The win dialog reads the scores after that, so scores added
// later than onDock would miss its total.
MissionStage* MissionUtils::AddDockingStage(Mission* m, bool playChatter) {
    MissionStage* s = AddStage(m, PlayerStartLocation::Warp, PlayerStartLocation::Space, "Base");
    s->isFinalStage = true;
    // Hangar 1 is the one that DockSequence looks for and opens.
    s->needs.Hangar(1);
    if (playChatter) s->needs.Chatter(ChatterCategory::General, "ProceedToDock");
    Objective* dock =
        AddObjective(s, "Fly into the station's hanger to dock", "", true, Objective::OState::InProgress);
    s->onStart.AddPermanent([m, playChatter](MissionStage*) { DockSequence(m, playChatter); });
    s->onDock.AddPermanent([m, dock](MissionStage*) {
        dock->set_State(Objective::OState::Complete);
        m->AddStandardScores();
    });
    return s;
}

// The default text replaces an empty brief only. It must not be null in that case, since a
// std::string is built from it.
Objective* MissionUtils::AddObjective(MissionStage* s, const std::string& brief, const char* defaultBrief,
                                      bool primary, Objective::OState state) {
    return MissionScript::AddObjective(s, brief.empty() ? std::string(defaultBrief) : brief, primary, state);
}

Objective* MissionUtils::AddWarpToObjective(MissionStage* s, const std::string& brief, bool primary,
                                            Objective::OState state, const std::string& warpDirection) {
    Objective* o = AddObjective(s, brief, "Warp to the target location", primary, state);
    s->needs.Template("WarpBlip");
    if (!warpDirection.empty()) s->needs.WarpDestination(warpDirection);
    // The blip can be made only once the stage's scene runs. An empty warpDirection leaves it
    // without a specific position.
    s->onStart.AddPermanent([o, warpDirection](MissionStage*) {
        plat::GameObject* go = plat::Instantiate("WarpBlip");
        WarpRadarBlip* blip = go ? go->GetComponent<WarpRadarBlip>() : nullptr;
        if (!blip) {
            plat::Log::Error("The WarpBlip template has no WarpRadarBlip");
            return;
        }
        blip->objective = o;
        if (!warpDirection.empty()) blip->SetSpecificPosition(warpDirection);
    });
    // The registry raises onWarp before it calls NextStage, which fails objectives that are still
    // incomplete, so this one has to complete here.
    s->onWarp.AddPermanent([o](MissionStage*) { o->set_State(Objective::OState::Complete); });
    return o;
}

Objective* MissionUtils::AddHyperToObjective(MissionStage* s, const std::string& brief, bool primary,
                                             Objective::OState state) {
    Objective* o = AddObjective(s, brief, "Fly through the hyper gate", primary, state);
    s->needs.HyperGates(1);
    // For docking and warping the registry moves to the next stage itself, but for the hyper gate
    // it only raises the event, so this handler has to call NextStage.
    s->onHyper.AddPermanent([o](HyperDrive*) {
        o->set_State(Objective::OState::Complete);
        Missions* r = Missions::instance;
        // The guard is shared with docking and warping. It keeps a second hyper event, or a second
        // such objective on the same stage, from skipping a stage.
        if (!r || r->loadingNewScene) return;
        r->loadingNewScene = true;
        r->NextStage();
    });
    return o;
}

Objective* MissionUtils::AddFlyToObjective(MissionStage* s, const std::string& brief, bool primary, int id,
                                           Objective::OState state) {
    Objective* o = AddObjective(s, brief, "Fly to the nav point", primary, state);
    s->needs.NavPoint(id);
    // The first nav point with the id is bound, and the link is made both ways: the point gets the
    // objective and the objective gets the point. Further points with the same id are left alone,
    // and with no match the objective has no nav point.
    s->onStart.AddPermanent([o, id](MissionStage*) {
        for (NavPoint* n : plat::FindObjectsOfType<NavPoint>(true)) {
            if (n->id != id) continue;
            n->Bind(o);
            o->navPoint = n;
            return;
        }
    });
    return o;
}

// The hangar opens and the chatter is queued before the ship is looked up, so both have happened
// even when this throws.
void MissionUtils::DockSequence(Mission* m, bool playChatter) {
    for (Hanger* h : plat::FindObjectsOfType<Hanger>(true)) {
        if (h->id == 1) {
            h->OpenForDocking();
            break;
        }
    }
    if (playChatter) MissionScript::QueueGeneral("ProceedToDock", 2);
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    PlayerEnvironment* env = ship ? ship->GetComponentInChildren<PlayerEnvironment>(true) : nullptr;
    if (!env) {
        std::string msg = "No player singleton on mission ";
        // With a current stage the text ends like "tIncoming! ID2 cID2 sBase": mission title, the
        // mission's stageID, the stage's own id and its scene.
        if (MissionStage* cs = m->currentStage())
            msg += plat::Format("t{0} ID{1} cID{2} s{3}", m->title, m->stageID, cs->id, cs->sceneName);
        else
            msg += plat::Format("t{0} ID{1}", m->title, m->stageID);
        throw std::logic_error(msg);
    }
    env->canDock = true;
}

void MissionUtils::UndockSequence(bool playChatter) {
    // Goes through the door components themselves and not through a hangar id, unlike docking,
    // which opens one hangar.
    for (HangerDoors* d : plat::FindObjectsOfType<HangerDoors>(true)) d->Invoke("OpenDoors", 1);
    if (playChatter) MissionScript::QueueGeneral("LeaveStation", 3);
}
