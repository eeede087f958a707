#pragma once
// A line drawn each frame from one object to another (the hangar's tractor beams). So far the
// straight form: two points, from the start object's position to the end object's.
#include "platform/engine/core/Component.h"

namespace plat {
class LineRenderer;
}

class LineRendererFollow : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LineRendererFollow)

    plat::Ref<plat::GameObject> startObject, endObject;
    plat::Ref<plat::LineRenderer> lineRenderer;  // its own when none is set

    void Start() override;
    void LateUpdate() override;
};
