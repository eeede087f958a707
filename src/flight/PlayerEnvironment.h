#pragma once
// Where the player's ship is (hyper, warp, docked, open space, tutorial, nebula), with a change
// event, and the hangar trigger that starts docking.
#include "flight/PlayerStartLocation.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class PlayerEnvironment : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayerEnvironment)

    bool canDock = false;  // set by the docking stage of a mission
    plat::Event<PlayerEnvironment*> onEnvironmentChanged;

    PlayerStartLocation Environment() const { return environment; }
    void set_Environment(PlayerStartLocation e);

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    PlayerStartLocation environment = PlayerStartLocation::Space;
};
