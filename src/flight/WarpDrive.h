#pragma once
// A ship's warp drive. So far its state and its destination: while it is Active the engine holds
// the ship still and the player cannot fire. The readiness checks and the warp sequences come
// with the drive.
#include "flight/EngineState.h"
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class WarpDrive : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WarpDrive)
    EngineState state = EngineState::Offline;
    plat::Vector3 destination{};     // unit direction of the warp target
    bool destinationCheck = false;   // the alignment check applies

    void SetDestination(plat::Vector3 dest);
};
