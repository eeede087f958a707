#pragma once
// Switches parts of the AI of a list of ships on when the scene starts.
#include <vector>

#include "platform/engine/Essentials.h"

class BulkAiActions : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BulkAiActions)
    std::vector<plat::Ref<plat::GameObject>> subjects;
    bool enableTargetPicker = false, enableFiring = false, enableSteering = false, enableAnimator = false;

    void Start() override;
};
