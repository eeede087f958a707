#pragma once
// Shows a mining beam while its target exists; once the target is gone the beam stays off.
#include "platform/engine/Essentials.h"

class AI_Mining : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_Mining)
    plat::Ref<plat::GameObject> miningBeam;
    plat::Ref<plat::GameObject> miningTarget;

    bool IsMining() const { return isMining; }

    void Start() override;
    void Update() override;

private:
    bool isMining = false;
};
