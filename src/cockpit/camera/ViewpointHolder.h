#pragma once
// One possible viewpoint: the object to activate for it and its camera. Registered with the
// scene's viewpoint manager while enabled.
#include "cockpit/camera/ViewpointLocation.h"
#include "platform/engine/core/Component.h"

namespace plat {
class Camera;
}

namespace Viewpoint {

class Holder : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ViewpointHolder)

    Location location = Location::Unknown;
    plat::Ref<plat::GameObject> viewpoint;  // normally the camera rig's anchor
    plat::Ref<plat::Camera> cam;
    bool registered = false;

    void Register();
    void Unregister();

    void Awake() override { Register(); }
    void OnEnable() override { Register(); }
    void Start() override { Register(); }
    void OnDisable() override { Unregister(); }
    void OnDestroy() override { Unregister(); }
};

}  // namespace Viewpoint
