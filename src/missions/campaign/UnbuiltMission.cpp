/*
 * Hands back a mission whose reset handler, added as permanent, empties the stage list and logs an
 * error, so a reset leaves no stages whatever the list held before.
 */
#include "missions/campaign/UnbuiltMission.h"

#include "missions/Mission.h"
#include "platform/engine/Log.h"

std::unique_ptr<Mission> UnbuiltMission::CreateMission(const std::string& title,
                                                       const std::string& chatterKey) {
    auto m = std::make_unique<Mission>();
    m->title = title;
    m->chatterKey = chatterKey;
    m->onResetMission.AddPermanent([](Mission* mission) {
        mission->stages.clear();
        plat::Log::ErrorFormat("Mission '{0}' is not built yet: its script has no stages to play",
                               mission->title);
    });
    return m;
}
