#pragma once
// The guns follow the pilot's gaze, up to 30 degrees off the ship's nose; the gun reticle
// follows the guns.
#include <vector>

#include "platform/engine/Essentials.h"

class reticle;

class GazeAiming : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GazeAiming)

    float aimDegrees = 30;
    plat::Ref<plat::GameObject> gaze;  // the head camera
    plat::Ref<reticle> reticule, forwardReticule;

    void Start() override;
    void Update() override;

private:
    float aimRadians = 0;
    std::vector<plat::Ref<plat::Transform>> weaponMounts;
    plat::Ref<plat::Transform> gazeTransform;
};
