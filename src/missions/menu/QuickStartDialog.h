#pragma once
// The first-run quick start: shown in front of what it covers until the player closes it once,
// never again after that (the preference "ClosedQuickStart").
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class QuickStartDialog : public plat::Behaviour {
public:
    KORVANE_COMPONENT(QuickStartDialog)

    static constexpr const char* kClosedKey = "ClosedQuickStart";

    plat::Ref<plat::GameObject> panel;
    plat::Ref<plat::GameObject> menu;

    void Awake() override;
    void CloseDialog();
};
