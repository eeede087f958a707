#pragma once
// A flicker on the monitor screens: one shared copy of their material jumps between texture
// offsets at random intervals.
#include <memory>
#include <vector>

#include "platform/engine/Essentials.h"

namespace plat {
class Material;
class MeshRenderer;
}  // namespace plat

class MonitorFlicker : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MonitorFlicker)

    std::vector<plat::Ref<plat::MeshRenderer>> monitors;
    std::shared_ptr<plat::Material> monitorMaterial;
    std::vector<plat::Vector2> offsets;
    float minStep = 0.2f;
    float maxStep = 0.7f;

    const plat::Material* modifiedMaterial() const { return modified.get(); }

    void Start() override;

private:
    plat::Routine Flicker();

    std::shared_ptr<plat::Material> modified;
};
