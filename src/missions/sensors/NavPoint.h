#pragma once
// A fly-to marker: shown on the radar while its bound objective is in progress, and completes
// that objective when the player's ship comes within 100 units.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class Objective;
class radarTracked;

class NavPoint : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavPoint)
    static constexpr float range = 100;

    int id = 0;                      // matched by the fly-to objective builder
    Objective* objective = nullptr;  // bound when the stage starts; see Bind

    // Binds the objective for as long as it exists: a mission restarted while the scene stays
    // discards its objectives, and the nav point then goes inert.
    void Bind(Objective* o);
    void Start() override;
    void Update() override;

private:
    radarTracked* blip = nullptr;
    plat::Subscription bound;  // inactive once the objective is gone
};
