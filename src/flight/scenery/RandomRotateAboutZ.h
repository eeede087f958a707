#pragma once
// A flicker: every frame its local rotation is the next cached random turn about z.
#include "platform/engine/core/Component.h"

class RandomRotateAboutZ : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomRotateAboutZ)

    void Update() override;
};
