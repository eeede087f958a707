#pragma once
// Keeps the UI's pad click key on the button the active scheme binds to Use / Select, once at
// start or, when continuous, every frame (so a rebinding on the controls screen counts at once).
#include "platform/engine/core/Component.h"

namespace plat {
class PointerInputModule;
}

class GamepadClickUpdater : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GamepadClickUpdater)

    bool continuous = false;
    plat::Ref<plat::PointerInputModule> inputModule;  // found in the scene when not given

    void Start() override;
    void Update() override;

private:
    void SetKey();
};
