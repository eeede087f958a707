#pragma once
// A ship's warp drive. Only its state so far: while it is Active the engine holds the ship still
// and the player cannot fire. The readiness checks and the warp sequences come with the drive.
#include "flight/EngineState.h"
#include "platform/engine/core/Component.h"

class WarpDrive : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WarpDrive)
    EngineState state = EngineState::Offline;
};
