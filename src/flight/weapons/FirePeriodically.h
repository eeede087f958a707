#pragma once
// Fires the first weapon among its descendants every `period` seconds for as long as it lives.
#include "platform/engine/Essentials.h"

class FirePeriodically : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FirePeriodically)

    float period = 1;

    void Start() override;

private:
    plat::Routine Loop(plat::Ref<class Weapon> weapon);
};
