#pragma once
// A hyper gate's open state: its effects and its spinning ring follow it. Ships pass through
// only an open gate (see HyperDrive).
#include <vector>

#include "platform/engine/core/Component.h"

class RotateAboutAxis;

class HyperGateController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HyperGateController)
    bool isOpen = true;
    std::vector<plat::Ref<plat::GameObject>> effects;  // the open-gate effects
    plat::Ref<plat::GameObject> promixityCheck;        // kept for the scenes; nothing reads it
    plat::Ref<RotateAboutAxis> spinEffect;             // the ring, spinning while open

    void SetGateState(bool aOpen);
    bool ShowingEffect() const { return showingEffect; }

    void Start() override;

private:
    void UpdateEffects();
    bool showingEffect = true;
};
