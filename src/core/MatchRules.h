#pragma once
// What ships and the cockpit ask of a running match's rules: whether two pilots fly on one team,
// whether hits between team-mates count, pilots' names, and where other pilots' ships go. The match's scoring answers while it runs
// (`current`); outside a match there is none.
#include <string>

#include "platform/engine/PerWorld.h"

class OtherPlayer;

class MatchRules {
public:
    static inline plat::PerWorld<MatchRules*> current{nullptr};

    // Both false in a mode without teams.
    virtual bool SameTeam(int pilotA, int pilotB) const = 0;
    virtual bool OnMyTeam(int pilot) const = 0;  // the team of this peer's pilot
    virtual bool FriendlyFire() const = 0;
    // The name the match knows for a pilot id (players' nicknames, bots' names), else "Pilot " + id.
    virtual std::string CachedPilotName(int id) const = 0;
    // A bot ship came into the scene (on every peer).
    virtual void BotAdded(const std::string& botName, int id) = 0;
    // Colours and layers another pilot's ship by its team and this peer's.
    virtual void PlaceOtherShip(OtherPlayer& ship) = 0;

protected:
    ~MatchRules() = default;
};
