#include "missions/MissionWin.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void MissionWin::Register(plat::TypeRegistry& types) {
    plat::Register<MissionWin>(types);
}

void MissionWin::Begin() {
    ++begun;
    plat::Log::Warning("MissionWin.Begin: the results dialog is not built yet");
}
