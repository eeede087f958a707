#pragma once
// The intro scene: the first scene at launch and the transit scene on every return to the menu.
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"

class Intro : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Intro)
    // The intro routine has run once in this process.
    static inline plat::PerWorld<bool> hasRun{false};

    void Start() override;

private:
    plat::Routine Run();
};
