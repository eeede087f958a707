#pragma once
// A strike point on a hyper gate: its flare shows while any emitter's bolt reaches it.
#include <vector>

#include "platform/engine/core/Component.h"

class HyperGateLightning;

class HyperGateLightningTarget : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HyperGateLightningTarget)
    plat::Ref<plat::GameObject> flare;  // shown while struck

    void AddRemoveSource(HyperGateLightning* emitter, bool aAdd);
    bool IsStruck() const { return !struckBy.empty(); }

private:
    std::vector<const HyperGateLightning*> struckBy;  // a set: each emitter once
};
