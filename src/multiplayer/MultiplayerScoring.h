#pragma once
// The match's scoring. The master client is the authority: kills reach only its copy, it counts
// kills and deaths per pilot and per team and broadcasts them; the other peers keep copies the
// broadcasts overwrite. Each player picks its own team on arrival, to balance the team sizes.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/MatchRules.h"
#include "multiplayer/Multiplayer.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/net/NetValue.h"

struct ShipDeath;
namespace plat {
struct NetPlayer;
}

class MultiplayerScoring : public plat::Behaviour, public MatchRules {
public:
    KORVANE_COMPONENT(MultiplayerScoring)

    struct Score {
        int kills = 0;
        int deaths = 0;
        bool operator==(const Score&) const = default;
    };
    using Entry = std::pair<int, Score>;

    static inline plat::PerWorld<MultiplayerScoring*> instance{nullptr};

    std::array<int, size_t(Multiplayer::Team::ARRAY_COUNT)> teamScores{};  // None's is never counted
    Multiplayer::Team myTeam = Multiplayer::Team::None;                     // this peer's pilot's team
    std::map<int, Score> playerScores;               // by actor number, or a bot's negative id
    std::map<int, Multiplayer::Team> playerTeam;     // only Blue and Red are stored
    std::map<int, std::string> playerNames;          // nicknames when their team was read; bots' names
    std::vector<std::string> botNames;               // every bot seen this match, first seen first
    Multiplayer::GameModes mode = Multiplayer::GameModes::Deathmatch;
    bool friendlyFire = false;
    plat::Event<> OnScoreUpdated;

    // On the master: the victim's death and the killer's kill, broadcast. Remote calls are taken
    // only from the victim itself or the master.
    void AddKill(int victim, int killer);
    // Copies of the master's numbers; taken from the master only.
    void UpdateScore(int id, int kills, int deaths);
    void UpdateTeamScore(int team, int kills);
    // The master sends every score; elsewhere the master is asked to.
    void PublishScores();
    void SwitchToTeamWithLeastPlayers();
    // This player's team, told to everybody through its "team" property.
    void JoinTeam(Multiplayer::Team team);
    bool CanSwitchTeam() const;

    Multiplayer::Team GetTeam(int playerID) const;
    std::string GetPlayerName(int playerID) const;
    std::vector<Entry> GetSortedScores() const;
    static bool CompareScores(const Entry& left, const Entry& right);
    bool IsTeamBased() const { return mode == Multiplayer::GameModes::TeamDeathmatch; }
    Score MyScore() const;
    int TeamScore(Multiplayer::Team t) const { return teamScores[size_t(t)]; }

    bool FriendlyFire() const override { return friendlyFire; }
    bool SameTeam(int pilotA, int pilotB) const override {
        return IsTeamBased() && GetTeam(pilotA) == GetTeam(pilotB);
    }
    bool OnMyTeam(int pilot) const override { return IsTeamBased() && GetTeam(pilot) == myTeam; }
    std::string CachedPilotName(int id) const override { return GetPlayerName(id); }
    void BotAdded(const std::string& botName, int id) override;
    // Team from the owner's "team" (a bot's from the room); layer "Allies" for a bot, "Enemies"
    // for another player, except a team-mate in team mode: "Allies" with friendly fire, else
    // "MpAlly".
    void PlaceOtherShip(OtherPlayer& ship) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The scoring round of a death: the own ship's death goes to the master, a bot's is scored
    // here on the master.
    void OnShipDied(const ShipDeath& death);
    void UpdateTeamForPlayer(const plat::NetPlayer& player);
    void OnPlayerEntered(const plat::NetPlayer& player);
    void OnPlayerLeft(const plat::NetPlayer& player);
    void OnPlayerPropertiesChanged(const plat::NetPlayer& player);
    // The known team of a pilot; JoinedTeam goes out only when it is new or changed, so a
    // property change that leaves the team alone adds no line.
    void LearnTeam(int id, Multiplayer::Team team);
    std::pair<int, int> OtherPlayersOnTeams() const;  // (Blue, Red), bots and this player left out
    bool FromMaster(const char* call, const plat::NetArray& args);
    void SendScore(int id);
    void SendTeamScore(Multiplayer::Team t);
};
