#pragma once
// Picks the camera set-up when the rig is made: the flat-screen camera brain without a headset,
// the VR camera rig with one. Each is named by the object that carries it.
#include "platform/engine/core/Component.h"

class CamSelector : public plat::Behaviour {
public:
    KORVANE_COMPONENT(CamSelector)

    plat::Ref<plat::Behaviour> flatScreenBrain;  // enabled exactly when VR is off
    plat::Ref<plat::Behaviour> vrRig;            // enabled exactly when VR is on

    void Awake() override;
};
