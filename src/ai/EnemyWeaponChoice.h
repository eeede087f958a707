#pragma once
// On enemy ship templates: gives the ship its second primary weapon instead of the first, more
// often as the campaign goes on (and in survival by stage). Ships it does not apply to lose it.
#include <vector>

#include "platform/engine/core/Component.h"

class EnemyWeaponChoice : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EnemyWeaponChoice)
    std::vector<float> chanceTable{0, 0, 0, 0, 0, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.5f};

    // The chance of the second weapon at a table index (the last entry beyond the table), or a
    // negative value when the index does not apply.
    float ChanceFor(int index) const;
    // The index the current mission gives: its stage id in survival, else its campaign number - 1;
    // -1 without a current mission.
    static int CurrentIndex();

    void Awake() override;
};
