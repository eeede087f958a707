#pragma once
// Builders that mission scripts call in their stage builder: the standard stages (briefing,
// undocking, warp, hyper, docking) and objectives (warp to, hyper to, fly to), and the docking
// and undocking sequences. Each returns what it made so the script can add its own handlers.
#include <string>

#include "missions/Objective.h"

class Mission;
class MissionStage;

class MissionUtils {
public:
    static MissionStage* AddBriefingStage(Mission* m);
    static MissionStage* AddUndockingStage(Mission* m, bool autoUndock, bool chatter);
    static MissionStage* AddWarpStage(Mission* m);
    static MissionStage* AddHyperStage(Mission* m);
    static MissionStage* AddDockingStage(Mission* m, bool playChatter);

    static Objective* AddWarpToObjective(MissionStage* s, const std::string& brief, bool primary,
                                         Objective::OState state, const std::string& warpDirection);
    static Objective* AddHyperToObjective(MissionStage* s, const std::string& brief, bool primary,
                                          Objective::OState state);
    static Objective* AddFlyToObjective(MissionStage* s, const std::string& brief, bool primary, int id,
                                        Objective::OState state);

    // Opens hangar 1 and lets the player dock. Without a player ship: std::logic_error.
    static void DockSequence(Mission* m, bool playChatter);
    // Opens every hangar's doors after 1 s and sends the player off.
    static void UndockSequence(bool playChatter);

private:
    static Objective* AddObjective(MissionStage* s, const std::string& brief, const char* defaultBrief,
                                   bool primary, Objective::OState state);
};
