#pragma once
// A scenery mover that spins its object about an axis. So far only the component, which a hyper
// gate switches on and off with its open state; the spinning comes with the scenery movers.
#include "platform/engine/core/Component.h"

class RotateAboutAxis : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RotateAboutAxis)
};
