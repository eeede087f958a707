#pragma once
// The menu's version label: application version and build number.
#include "platform/engine/core/Component.h"
#include "platform/ui/Text.h"

class UpdateVersionText : public plat::Behaviour {
public:
    KORVANE_COMPONENT(UpdateVersionText)
    plat::Ref<plat::Text> versionText;

    void Start() override;
};
