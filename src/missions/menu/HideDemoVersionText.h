#pragma once
// Shows the full edition's labels and hides the demo and beta ones.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Text.h"

class HideDemoVersionText : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HideDemoVersionText)
    plat::Ref<plat::Text> demo;
    plat::Ref<plat::Text> full;
    plat::Ref<plat::GameObject> demoGO;
    plat::Ref<plat::GameObject> fullGO;
    plat::Ref<plat::GameObject> betaGO;

    void Start() override;
};
