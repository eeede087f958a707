#pragma once
// Swaps a hand between the tracked hand and the hand model holding a controller: the model shows
// exactly while that controller is in use and the hand is not tracked.
#include "platform/engine/Essentials.h"
#include "platform/input/XRHand.h"
#include "platform/xr/XRController.h"

class ShowHideFakeHands : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ShowHideFakeHands)

    int controller = 0;  // this hand's controller bits, as the runtime numbers them (1 left, 2 right)
    plat::XRHandedness hand = plat::XRHandedness::Right;       // the tracked hand
    plat::Ref<plat::GameObject> fakeHand;
    plat::Ref<plat::GameObject> trackedHand;  // shown while the hand is tracked; may be none

    void Update() override;
};
