#include "missions/FreeFlightOnly.h"

#include "missions/Missions.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

void FreeFlightOnly::Register(plat::TypeRegistry& types) {
    plat::Register<FreeFlightOnly>(types);
}

void FreeFlightOnly::Awake() {
    // Switched off before anything on it starts: an entity that never started is on no list.
    const Missions* r = Missions::instance;
    if (r && r->CurrentStage()) gameObject()->SetActive(false);
}
