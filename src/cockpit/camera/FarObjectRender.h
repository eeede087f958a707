#pragma once
// A second camera for far objects: it sits under the near camera, looks as wide as it does and
// starts halfway out its range, so the two together reach far without losing depth precision
// near the cockpit. A first child, when there is one, is the quad near the end of the near
// camera's range that the far view is shown on.
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"

namespace plat {
class Camera;
}

class FarObjectRender : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FarObjectRender)

    static constexpr float farStart = 0.5f;
    static constexpr float billboardDistance = 0.95f;

    plat::Ref<plat::Camera> farCam;
    plat::Ref<plat::Camera> nearCam;
    plat::Ref<plat::Camera> leftEyeCam;  // none: the flat-screen build has no eye cameras
    plat::Ref<plat::Camera> nearCamToUse;
    plat::Ref<plat::GameObject> quad;

    void Start() override;

private:
    plat::Routine LogCameras();
    // What was last logged for each camera, in the order they are found.
    struct LoggedView {
        plat::Camera* camera = nullptr;
        float fov = 0, nearClip = 0, farClip = 0;
        bool operator==(const LoggedView&) const = default;
    };
    // Kept between the 5 s camera checks, so that checking allocates nothing once warm.
    std::vector<plat::Camera*> cameras;
    std::vector<LoggedView> logged;
    std::string line;
};
