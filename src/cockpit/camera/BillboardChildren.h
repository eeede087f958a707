#pragma once
// Turns its children to face the viewer's camera through the round-robin list (every 4th frame,
// one member a turn): a cloud of flat sprites such as the nebula's reads from any side. Far off
// only the first child is aimed and the rest copy its rotation; nearer than safeDistance each
// child is aimed on its own, so close sprites do not show their edges. The camera is the
// viewpoint holder's once the viewpoint manager names one, else the main camera.
#include <vector>

#include "core/IRoundRobin.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace plat {
class Camera;
}
namespace Viewpoint {
class Holder;
class Manager;
}  // namespace Viewpoint

class BillboardChildren : public plat::Behaviour, public IRoundRobin {
public:
    KORVANE_COMPONENT(BillboardChildren)

    float safeDistance = 0;  // 0: never aim the children one by one

    plat::Camera* camera() const { return camera_.get(); }
    bool joined() const { return joined_; }

    void UpdateRR() override;

    void Start() override;
    void OnDestroy() override;

private:
    plat::Routine Join();
    void OnHolderChanged(Viewpoint::Holder* holder);
    void Listen();

    plat::Ref<plat::Camera> camera_;
    std::vector<plat::Ref<plat::Transform>> children_;
    plat::Subscription holderChanged_;
    plat::Ref<Viewpoint::Manager> listeningTo_;
    bool joined_ = false;
};
