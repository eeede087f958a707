#pragma once
// What ships and the cockpit ask of a running match's rules: whether two pilots fly on one team
// and whether hits between team-mates count. The match's scoring answers while it runs
// (`current`); outside a match there is none.
#include "platform/engine/PerWorld.h"

class MatchRules {
public:
    static inline plat::PerWorld<MatchRules*> current{nullptr};

    // Both false in a mode without teams.
    virtual bool SameTeam(int pilotA, int pilotB) const = 0;
    virtual bool OnMyTeam(int pilot) const = 0;  // the team of this peer's pilot
    virtual bool FriendlyFire() const = 0;

protected:
    ~MatchRules() = default;
};
