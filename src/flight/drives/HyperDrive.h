#pragma once
// A ship's hyper drive. A ready drive whose ship flies into an open hyper gate reports it to the
// mission registry; the stage decides what the arrival means. While it is Active (in the hyper
// transit scene) the engine holds the ship still and the player cannot fire.
#include "flight/drives/EngineState.h"
#include "platform/engine/core/Component.h"

namespace plat {
class Collider;
}

class HyperDrive : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HyperDrive)
    EngineState state = EngineState::Ready;

    void OnTriggerEnter(plat::Collider& other) override;
};
