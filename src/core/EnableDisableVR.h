#pragma once
// Shows and hides scene objects by whether a headset is active.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class EnableDisableVR : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EnableDisableVR)
    std::vector<plat::Ref<plat::GameObject>> enableIfVR;
    std::vector<plat::Ref<plat::GameObject>> disableIfVR;
    std::vector<plat::Ref<plat::GameObject>> enableIfNonVR;
    std::vector<plat::Ref<plat::GameObject>> disableIfNonVR;

    void Awake() override;
};
