#pragma once
// Shows its object and hides it again after a random time from minDelay to maxDelay seconds, when
// it starts and on every spawn from the pool. Each spawn cancels the hide still pending from an
// earlier one, so an object spawned again soon is not hidden before its own time is up.
#include "platform/engine/core/Component.h"

class HideAfter : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HideAfter)

    float minDelay = 2;
    float maxDelay = 4;

    void Start() override;
    void OnSpawned();
    void Hide();

private:
    void ShowAndSchedule();
};
