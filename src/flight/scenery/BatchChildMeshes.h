#pragma once
// Over a group of static scenery (a station's plates, a wreck field's parts): when it starts, the
// meshes of the mesh renderers below it are merged, one mesh per material, into batch objects
// under it, and those renderers are switched off, so the group draws in one call per material
// instead of one per part. Everything below is taken to stay put relative to this object, as
// content promises by putting it there; renderers with several materials, with no mesh (drawn
// as their bounds box) or of other kinds are left as they are.
#include <vector>

#include "platform/engine/core/Component.h"

class BatchChildMeshes : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BatchChildMeshes)

    // The batch objects made, one per material.
    const std::vector<plat::Ref<plat::GameObject>>& batches() const { return batches_; }

    void Start() override;

private:
    std::vector<plat::Ref<plat::GameObject>> batches_;
};
