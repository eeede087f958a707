#pragma once
// Keeps its object turned to face the camera (the main one), upright to the world, through the
// round-robin list: a flat sprite such as an explosion's fireball reads from any side.
#include "core/IRoundRobin.h"
#include "platform/engine/core/Component.h"

namespace plat {
class Camera;
}

class BillboardLaub : public plat::Behaviour, public IRoundRobin {
public:
    KORVANE_COMPONENT(BillboardLaub)

    plat::Ref<plat::Camera> camera;  // none: the main camera

    void UpdateRR() override;

    void Start() override;
    void OnDestroy() override;
};
