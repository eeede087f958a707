#pragma once
// Needs the UI event system while enabled.
#include "platform/engine/Essentials.h"

class EventSystemUser : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EventSystemUser)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
