#pragma once
// The ion torpedo: a homing missile of its own name, tuned by its template.
#include "flight/projectiles/HomingMissile.h"

class IonTorpedo : public HomingMissile {
public:
    KORVANE_COMPONENT(IonTorpedo)
};
