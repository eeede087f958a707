#pragma once
// For scenes that only forward to the menu.
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"

class LoadMenuScene : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LoadMenuScene)
    void Start() override;

private:
    plat::Routine Run();
};
