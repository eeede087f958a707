#pragma once
// Carries the pilot's head turn from one mission stage to the next: saved as a yaw in the save
// state, applied to this object when the next stage's rig starts.
#include "platform/engine/core/Component.h"

class GazeRotationPersist : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GazeRotationPersist)

    plat::Ref<plat::GameObject> camNear;  // the head camera object

    // Stores this object's yaw plus the head's, within -360..360.
    void Save();

    void Start() override;
};
