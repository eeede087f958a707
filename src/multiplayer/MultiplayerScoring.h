#pragma once
// The match's scoring, authoritative on the master client. Only what damage and death call so
// far: the teams, the mode and friendly-fire flags, and the kill report with its sender check.
#include <map>

#include "core/MatchRules.h"
#include "multiplayer/Multiplayer.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

struct ShipDeath;

class MultiplayerScoring : public plat::Behaviour, public MatchRules {
public:
    KORVANE_COMPONENT(MultiplayerScoring)

    struct Score {
        int kills = 0;
        int deaths = 0;
    };

    static inline plat::PerWorld<MultiplayerScoring*> instance{nullptr};

    Multiplayer::GameModes mode = Multiplayer::GameModes::Deathmatch;
    bool friendlyFire = false;
    std::map<int, Multiplayer::Team> playerTeam;  // known teams by pilot id
    Multiplayer::Team myTeam = Multiplayer::Team::None;  // this peer's pilot's team
    std::map<int, Score> playerScores;

    Multiplayer::Team GetTeam(int playerID) const;
    bool IsTeamBased() const { return mode == Multiplayer::GameModes::TeamDeathmatch; }
    bool FriendlyFire() const override { return friendlyFire; }
    bool SameTeam(int pilotA, int pilotB) const override {
        return IsTeamBased() && GetTeam(pilotA) == GetTeam(pilotB);
    }
    bool OnMyTeam(int pilot) const override { return IsTeamBased() && GetTeam(pilot) == myTeam; }

    // On the master: the victim's death and the killer's kill. Remote calls are taken only
    // from the victim itself or the master. Broadcasting the scores comes with match scoring.
    void AddKill(int victim, int killer);

    void Awake() override;
    void OnDestroy() override;

private:
    // The scoring round of a death: the own ship's death goes to the master, a bot's is scored
    // here on the master.
    void OnShipDied(const ShipDeath& death);
};
