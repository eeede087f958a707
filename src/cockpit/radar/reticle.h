#pragma once
// The aiming reticle: placed on what lies ahead (at least 100 units away, 999 when nothing is
// hit), facing the pilot, scaled with its distance so it keeps its apparent size.
#include "platform/engine/Essentials.h"

class reticle : public plat::Behaviour {
public:
    KORVANE_COMPONENT(reticle)

    static constexpr float minDistance = 100;
    static constexpr float maxDistance = 999;

    plat::Ref<plat::GameObject> CameraFacing;  // normally the head camera
    bool changeDistance = true;
    bool rotateWithCamera = true;
    bool rotateWithGuns = false;

    void Start() override;
    void Update() override;

private:
    plat::Transform* thisTransform = nullptr;
    plat::Transform* parentTransform = nullptr;
    plat::Ref<plat::Transform> weaponMount;
    plat::Ref<plat::Transform> cameraFacingTransform;
    plat::Vector3 originalScale{1, 1, 1};
    int collideMask = 0;
};
