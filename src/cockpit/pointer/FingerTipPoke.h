#pragma once
// A finger tip that pokes world-space panels: a poke point at the tracked hand's index tip, or at
// the tip of the controller-holding hand model while the hand is not tracked, turned to look away
// from the eye and pulled back a little, so the poke ray runs through the tip into the panel.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/input/XRHand.h"

class InputSelector;

class FingerTipPoke : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FingerTipPoke)

    plat::XRHandedness hand = plat::XRHandedness::Right;
    plat::Ref<plat::Transform> fakeFingerTipBone;  // the tip of the controller-holding hand model
    plat::Ref<plat::Transform> fingerTipBone;      // the tracked hand's "Bones/.../Hand_IndexTip", found lazily
    plat::Ref<plat::Transform> myCamera;           // the centre eye; found at start
    float fingerTipBackDistance = 0.02f;           // metres the poke ray starts behind the tip
    plat::Ref<plat::Transform> fingerTip;          // the poke point; null until made

    // Registers with (or leaves) the input selector under the same root.
    void UpdateInputSelector(bool add);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
};
