#pragma once
// A finger tip that pokes world-space panels: the point the poke starts from and the hand it
// belongs to. The hand models that move it come with the headset's hand meshes.
#include "platform/engine/Essentials.h"
#include "platform/input/XRHand.h"

class FingerTipPoke : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FingerTipPoke)

    plat::XRHandedness hand = plat::XRHandedness::Right;
    plat::Ref<plat::Transform> fingerTip;  // the poke point; null until made
};
