#pragma once
// In the controls test flight of the menu: Menu (or the start gesture) brings the menu back.
#include "missions/menu/ToggleTestingOfControls.h"
#include "platform/engine/core/Component.h"

class ReactivateMenuByButtonPress : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ReactivateMenuByButtonPress)
    plat::Ref<ToggleTestingOfControls> toggle;

    void Update() override;
};
