#pragma once
// Lets chosen descendants (or all children) outlive their parent: when this object is destroyed
// they are unparented and become root objects instead of being destroyed with it. The viewpoint
// manager marks the gaze pointer it parents under a holder this way.
#include <vector>

#include "platform/engine/core/Component.h"

class DetachChildrenOnDestroy : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DetachChildrenOnDestroy)

    bool detachAll = false;

    void MarkForDetach(plat::GameObject* go);

    void OnDestroy() override;

private:
    std::vector<plat::Ref<plat::GameObject>> marked;
};
