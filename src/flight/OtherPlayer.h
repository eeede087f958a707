#pragma once
// Another pilot's ship in a match. Only its owner so far.
#include "platform/engine/Essentials.h"

class OtherPlayer : public plat::Behaviour {
public:
    KORVANE_COMPONENT(OtherPlayer)

    int ownerActorNumber = 0;  // the owning peer's actor number
};
