#pragma once
// The player ship's cockpit radar: one slot per registered radarTracked.
#include "platform/engine/PerWorld.h"
#include <vector>

#include "platform/engine/Engine.h"

class radarTracked;

class radar : public plat::Behaviour {
public:
    KORVANE_COMPONENT(radar)

    struct BlipInfo {
        plat::Ref<radarTracked> tracked;  // none: an empty slot
    };

    static inline plat::PerWorld<radar*> instance{nullptr};

    // One slot per registered object; slots are reused, never compacted.
    const std::vector<BlipInfo>& Blips() const { return blips; }

    void AddTracked(radarTracked* t);
    void RemoveTracked(radarTracked* t);

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<BlipInfo> blips;
};
