/*
 * Moves an objective through its states and turns objectives into rich text. A state change goes
 * through set_State, which looks the step up in validChanges and raises OnStateChanged. Reaching a
 * nav point takes that same path before the stage hears of it. AllToString goes from the registry
 * through the current mission and stage to the objectives, and returns an empty string if one of
 * these links is null.
 */
#include "missions/Objective.h"

#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/Missions.h"
#include "platform/engine/Log.h"

// Hidden cannot go straight to Failed or Complete, and no entry leads out of those two, so both
// are final under this table.
std::vector<Objective::OStateChange> Objective::DefaultChanges() {
    return {{OState::Hidden, OState::InProgress},  {OState::Hidden, OState::Pending},
            {OState::Pending, OState::InProgress}, {OState::Pending, OState::Failed},
            {OState::Pending, OState::Complete},   {OState::InProgress, OState::Failed},
            {OState::InProgress, OState::Complete}};
}

const char* Objective::Name(OState s) {
    switch (s) {
        case OState::Hidden:
            return "Hidden";
        case OState::Pending:
            return "Pending";
        case OState::InProgress:
            return "InProgress";
        case OState::Failed:
            return "Failed";
        case OState::Complete:
            return "Complete";
    }
    return "?";
}

void Objective::set_State(OState value) {
    for (const OStateChange& c : validChanges) {
        if (c.from == state && c.to == value) {
            // Stored before the event is raised, so that handlers reading State() see the new
            // value.
            state = value;
            OnStateChanged.Raise(this);
            return;
        }
    }
    if (value != state)
        plat::Log::Warning(std::string("Invalid objective state change from ") + Name(state) + " to " +
                           Name(value));
}

void Objective::OnReached(NavPoint* aNavPoint) {
    // Under the default table a second arrival finds the state Complete and stops here, so neither
    // event is raised again.
    if (state != OState::InProgress) return;
    set_State(OState::Complete);
    // Only the builders set the owning stage; a hand-made objective has none to tell.
    if (stage) stage->onNavPointReached.Raise(aNavPoint);
}

std::string Objective::AllToString(bool showFull) {
    std::string out;
    Missions* registry = Missions::instance;
    if (!registry || !registry->currentMission) return out;
    MissionStage* s = registry->currentMission->currentStage();
    if (!s) return out;
    for (auto& [key, o] : s->objectives) {
        // Pending objectives appear only in the full list, hidden ones in neither.
        if (o->state == OState::Hidden || (o->state == OState::Pending && !showFull)) continue;
        if (showFull)
            out += std::string("<size=40><color=") + (o->primary ? "yellow" : "orange") +
                   "><b>!</b></color></size> ";
        out += o->brief + ": " + ToRtf(o->state) + "\n";
    }
    return out;
}

std::string Objective::ToRtf(OState s) {
    switch (s) {
        case Objective::OState::Hidden:
            return "<color=white>Hidden</color>";
        case Objective::OState::Pending:
            return "<color=grey>Pending</color>";
        case Objective::OState::InProgress:
            return "<color=yellow>In Progress</color>";
        case Objective::OState::Failed:
            return "<color=red>Failed</color>";
        case Objective::OState::Complete:
            return "Complete";
    }
    return std::to_string(int(s));
}
