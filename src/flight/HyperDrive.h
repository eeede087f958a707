#pragma once
// A ship's hyper drive. Only its state so far: while it is Active the engine holds the ship still
// and the player cannot fire. Gates and the jump come with the drive.
#include "flight/EngineState.h"
#include "platform/engine/core/Component.h"

class HyperDrive : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HyperDrive)
    EngineState state = EngineState::Offline;
};
