#pragma once
// Carries the player ship's visible damage from one mission stage to the next: its children are
// the damage-effect objects; the names of the active ones are kept in the save state and switched
// on again at the next stage, without replaying their one-shot sounds.
#include <map>
#include <string>

#include "platform/engine/Essentials.h"

class PersistDamageEffects : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PersistDamageEffects)

    std::map<std::string, plat::Ref<plat::GameObject>> damageEffects;

    // Records the active children; called by Health after a damage effect switched on.
    void Persist();

    void Start() override;
};
