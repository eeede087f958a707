/*
 * Sets up configuration and missions on waking, so that a stage scene can run without the usual
 * way in.
 */
#include "missions/FakeMissionStart.h"

#include "core/Config.h"
#include "missions/Missions.h"
#include "platform/engine/data/TypeRegistry.h"

void FakeMissionStart::Register(plat::TypeRegistry& types) {
    plat::Register<FakeMissionStart>(types, [](plat::TypeBuilder<FakeMissionStart>& t) {
        t.Field("missionName", &FakeMissionStart::missionName);
        t.Bind("CompleteMission", &FakeMissionStart::CompleteMission);
    });
}

void FakeMissionStart::Awake() {
    // Both Init calls come before the mission is started, which goes through Missions::instance.
    Config::Init();
    Missions::Init();
    Missions::instance->FakeStartMission(missionName);
    Invoke("CompleteMission", 1);
}

void FakeMissionStart::CompleteMission() {
    if (Missions* r = Missions::instance) r->NextStage();
}
