#include "flight/station/HangerDoors.h"

#include "platform/engine/data/TypeRegistry.h"

void HangerDoors::Register(plat::TypeRegistry& types) {
    plat::Register<HangerDoors>(types, [](plat::TypeBuilder<HangerDoors>& t) {
        t.Bind("OpenDoors", &HangerDoors::OpenDoors);
        t.Bind("CloseDoors", &HangerDoors::CloseDoors);
    });
}
