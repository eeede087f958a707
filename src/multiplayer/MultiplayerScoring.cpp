/*
 * Turns ship deaths into scores and keeps each peer's picture of who is on which team. A death
 * enters through the shipDied event and reaches AddKill on the master, which changes the counts
 * and sends absolute totals through UpdateScore and UpdateTeamScore. Teams take another path: they
 * arrive as player or room properties and pass through LearnTeam into playerTeam. Changes end by
 * raising OnScoreUpdated, which also re-places the other ships. Awake must subscribe before Start
 * reads the room, and Start must know the mode before it picks a team.
 */
#include "multiplayer/MultiplayerScoring.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/MultiplayerCalls.h"
#include "flight/Bot.h"
#include "flight/OtherPlayer.h"
#include "flight/Team.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerText.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "multiplayer/VoiceControl.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using namespace plat;
using MpEvent = Multiplayer::Event;
using MpTeam = Multiplayer::Team;

// The bound names must match the strings given to Send and Invoke below, such as "AddKill" and
// "PublishScores"; rename both together.
void MultiplayerScoring::Register(TypeRegistry& types) {
    plat::Register<MultiplayerScoring>(types, [](TypeBuilder<MultiplayerScoring>& t) {
        t.Field("friendlyFire", &MultiplayerScoring::friendlyFire);
        t.Bind("AddKill", &MultiplayerScoring::AddKill);
        t.Bind("UpdateScore", &MultiplayerScoring::UpdateScore);
        t.Bind("UpdateTeamScore", &MultiplayerScoring::UpdateTeamScore);
        t.Bind("PublishScores", &MultiplayerScoring::PublishScores);
        t.Bind("SwitchToTeamWithLeastPlayers", &MultiplayerScoring::SwitchToTeamWithLeastPlayers);
    });
}

void MultiplayerScoring::Awake() {
    instance = this;
    MatchRules::current = this;
    GameEvents::Get().shipDied.scoring.Add(Ref<Object>(this), [this](const ShipDeath& d) {
        // A scoring object that has been replaced as the instance ignores deaths, so two live
        // objects don't count one death twice.
        if (instance.get() == this) OnShipDied(d);
    });
    NetCallbacks& cb = NetClient::callbacks();
    cb.playerEntered.Add(Ref<Object>(this), [this](const NetPlayer& p) { OnPlayerEntered(p); });
    cb.playerLeft.Add(Ref<Object>(this), [this](const NetPlayer& p, bool) { OnPlayerLeft(p); });
    cb.playerPropertiesUpdate.Add(Ref<Object>(this),
                                  [this](const NetPlayer& p, const PropertyTable&) { OnPlayerPropertiesChanged(p); });
    // A ship's layer and colour depend on myTeam and the known teams, so each score or team change
    // places the ships again.
    OnScoreUpdated.Add(Ref<Object>(this), [this] {
        for (OtherPlayer* o : FindObjectsOfType<OtherPlayer>()) {
            if (o->enabled()) PlaceOtherShip(*o);  // off on this peer's own ship
        }
    });
}

void MultiplayerScoring::Start() {
    const PropertyTable& room = NetClient::roomProperties();
    mode = RoomProps::Mode(room, NetProtocol::kMode);
    friendlyFire = RoomProps::Bool(room, NetProtocol::kFriendlyFire);
    for (const auto& [actor, p] : NetClient::players()) {
        if (p.isInactive) continue;
        // try_emplace leaves a score alone if a broadcast has already filled it in.
        playerScores.try_emplace(actor);
        if (!p.isLocal) UpdateTeamForPlayer(p);
    }
    // A bot that has not started yet registers itself when it does.
    for (Bot* b : FindObjectsOfType<Bot>()) {
        if (b->id != 0) BotAdded(b->botName, b->id);
    }
    // Comes after the loop above, because the choice counts the teams that loop has just learned.
    SwitchToTeamWithLeastPlayers();
    OnScoreUpdated.Raise();
    Invoke("PublishScores", 2);
}

void MultiplayerScoring::OnDestroy() {
    // Clears the pointers only while they still name this object, so a successor that has already
    // taken over keeps its place.
    if (instance.get() == this) instance = nullptr;
    if (MatchRules::current.get() == this) MatchRules::current = nullptr;
}

// One peer speaks for each death: the owner for its own ship, the master for a bot. Other peers
// that see the same ship die do nothing, which keeps the count single.
void MultiplayerScoring::OnShipDied(const ShipDeath& d) {
    if (d.side == Team::Player && d.ownedHere) {
        if (NetView* view = GetComponent<NetView>()) {
            MultiplayerCalls::Send(view, "AddKill", {d.victimId, d.killer});
        } else {
            Log::Warning("Could not find scoring object to report death to");
        }
    } else if (d.side == Team::OtherPlayer && d.isBot && NetClient::isMasterClient()) {
        AddKill(d.victimId, d.killer);
    }
}

MpTeam MultiplayerScoring::GetTeam(int playerID) const {
    auto it = playerTeam.find(playerID);
    return it == playerTeam.end() ? MpTeam::None : it->second;
}

std::string MultiplayerScoring::GetPlayerName(int playerID) const {
    auto it = playerNames.find(playerID);
    return it == playerNames.end() ? "Pilot " + std::to_string(playerID) : it->second;
}

MultiplayerScoring::Score MultiplayerScoring::MyScore() const {
    auto it = playerScores.find(NetClient::localActorNumber());
    return it == playerScores.end() ? Score{} : it->second;
}

// More kills first, then fewer deaths, then the lower id: 3 kills and 2 deaths beats 3 and 4. Ids
// are unique map keys, so no two entries tie and every peer with the same scores shows the same
// order. On equal scores a bot's negative id sorts ahead of a player.
bool MultiplayerScoring::CompareScores(const Entry& left, const Entry& right) {
    if (left.second.kills != right.second.kills) return left.second.kills > right.second.kills;
    if (left.second.deaths != right.second.deaths) return left.second.deaths < right.second.deaths;
    return left.first < right.first;
}

std::vector<MultiplayerScoring::Entry> MultiplayerScoring::GetSortedScores() const {
    std::vector<Entry> all(playerScores.begin(), playerScores.end());
    std::sort(all.begin(), all.end(), &CompareScores);
    return all;
}

// Whether the sender may make the call depends on its name and arguments, so each caller passes on
// exactly what it received; AddKill, for one, may also come from the victim.
bool MultiplayerScoring::FromMaster(const char* call, const NetArray& args) {
    NetView* view = GetComponent<NetView>();
    // A direct call (not from the network) is this peer's own.
    if (!view || view->messageInfo().view != view) return true;
    return MultiplayerCalls::SenderMayCall(call, view->messageInfo(), args);
}

void MultiplayerScoring::SendScore(int id) {
    const Score s = playerScores[id];
    MultiplayerCalls::Send(GetComponent<NetView>(), "UpdateScore", {id, s.kills, s.deaths});
}

void MultiplayerScoring::SendTeamScore(MpTeam t) {
    MultiplayerCalls::Send(GetComponent<NetView>(), "UpdateTeamScore", {int(t), TeamScore(t)});
}

// The victim's death is counted in every case, a kill only when somebody else did it. With victim
// 4 and killer 7 standing at 2 kills and 1 death, 7 is sent out as 3 and 1, then 4 with one more
// death. Killer 0 means nobody, and a killer equal to the victim earns nothing.
void MultiplayerScoring::AddKill(int victim, int killer) {
    if (!NetClient::isMasterClient()) return;
    if (!FromMaster("AddKill", {victim, killer})) return;
    if (killer == 0) {
        MultiplayerEventLog::PublishEvent(MpEvent::WasDestroyed, victim, 0);
    } else if (killer == victim) {
        MultiplayerEventLog::PublishEvent(MpEvent::DestroyedTheirShip, victim, 0);
    } else {
        ++playerScores[killer].kills;
        SendScore(killer);
        MultiplayerEventLog::PublishEvent(MpEvent::Destroyed, killer, victim);
        if (IsTeamBased()) {
            // A teammate's kill counts like any other.
            if (const MpTeam t = GetTeam(killer); t != MpTeam::None) {
                ++teamScores[size_t(t)];
                SendTeamScore(t);
            }
        }
    }
    ++playerScores[victim].deaths;
    SendScore(victim);
    OnScoreUpdated.Raise();
}

// The totals replace the old ones rather than add to them, so receiving the same message twice
// does no harm.
void MultiplayerScoring::UpdateScore(int id, int kills, int deaths) {
    if (!FromMaster("UpdateScore", {id, kills, deaths})) return;
    const NetPlayer* member = NetClient::FindPlayer(id);
    // Bots have negative ids and no room member to look up, so they are accepted as they are. For
    // the rest, a late message about somebody who has gone must not put them back on the board.
    if (id < 0 || (member && !member->isInactive)) {
        playerScores[id] = Score{kills, deaths};
    } else {
        playerScores.erase(id);  // a member who has left
    }
    OnScoreUpdated.Raise();
}

void MultiplayerScoring::UpdateTeamScore(int team, int kills) {
    if (!FromMaster("UpdateTeamScore", {team, kills})) return;
    // The number comes from the network and is used as an array index below; -1, for example,
    // would become a huge size_t.
    if (team != int(MpTeam::Blue) && team != int(MpTeam::Red)) {
        Log::Warning(Format("Team score for no team ({0}) ignored", team));
        return;
    }
    teamScores[size_t(team)] = kills;
    OnScoreUpdated.Raise();
}

// On the master this sends everything; on another peer it sends a request that runs this same
// method on the master.
void MultiplayerScoring::PublishScores() {
    NetView* view = GetComponent<NetView>();
    if (!view) {
        Log::Error("Scores cannot be published: the scoring object has no network view");
        return;
    }
    if (NetClient::isMasterClient()) {
        if (view->messageInfo().view == view && !FromMaster("PublishScores", {})) return;
        for (const auto& [id, s] : playerScores) {
            MultiplayerCalls::Send(view, "UpdateScore", {id, s.kills, s.deaths});
        }
        if (IsTeamBased()) {
            SendTeamScore(MpTeam::Blue);
            SendTeamScore(MpTeam::Red);
        }
    } else {
        MultiplayerCalls::Send(view, "PublishScores", {});
    }
}

std::pair<int, int> MultiplayerScoring::OtherPlayersOnTeams() const {
    int blue = 0, red = 0;
    const int me = NetClient::localActorNumber();
    for (const auto& [actor, p] : NetClient::players()) {
        if (actor == me || p.isInactive) continue;
        const MpTeam t = GetTeam(actor);
        blue += t == MpTeam::Blue;
        red += t == MpTeam::Red;
    }
    return {blue, red};
}

// Counts only the others: with 3 Blue and 2 Red the choice is Red, and a tie is settled at random.
// Outside team mode it joins None.
void MultiplayerScoring::SwitchToTeamWithLeastPlayers() {
    MpTeam choice = MpTeam::None;
    if (IsTeamBased()) {
        const auto [blue, red] = OtherPlayersOnTeams();
        if (blue > red) {
            choice = MpTeam::Red;
        } else if (red > blue) {
            choice = MpTeam::Blue;
        } else {
            choice = Random::Range(0, 2) == 0 ? MpTeam::Blue : MpTeam::Red;
        }
    }
    JoinTeam(choice);
}

void MultiplayerScoring::JoinTeam(MpTeam choice) {
    // Set before the event at the end, whose listener compares the other ships with myTeam.
    myTeam = choice;
    const int me = NetClient::localActorNumber();
    // LearnTeam ignores None, so leaving a team has to remove the entry here.
    if (choice == MpTeam::None) playerTeam.erase(me);
    LearnTeam(me, choice);  // the master's own choice gets its line too
    NetClient::SetLocalPlayerProperties({{NetProtocol::kTeam, int(choice)}});
    if (VoiceControl* voice = VoiceControl::instance) voice->SetTeam(choice);
    OnScoreUpdated.Raise();
}

// Switching is allowed only when the other team is smaller even without counting this player. A
// Red pilot facing 1 Blue with 2 other Reds may go, making it 2 against 2. With 2 and 2 the move
// would only turn 2 against 3 into 3 against 2, so it is refused.
bool MultiplayerScoring::CanSwitchTeam() const {
    if (!IsTeamBased()) return false;
    const auto [blue, red] = OtherPlayersOnTeams();
    return (myTeam == MpTeam::Red && blue < red) || (myTeam == MpTeam::Blue && red < blue);
}

// None leaves a known team in place, so a missing property doesn't wipe it.
void MultiplayerScoring::LearnTeam(int id, MpTeam team) {
    if (team == MpTeam::None) return;
    auto [it, added] = playerTeam.try_emplace(id, team);
    if (!added && it->second == team) return;
    it->second = team;
    MultiplayerEventLog::PublishEvent(MpEvent::JoinedTeam, id, int(team));
}

void MultiplayerScoring::UpdateTeamForPlayer(const NetPlayer& player) {
    LearnTeam(player.actorNumber, MultiplayerText::GetTeam(player));
    playerNames[player.actorNumber] = player.nickName;
}

// May run twice for one bot, from Start and from the bot itself: the score, team and name list
// each tolerate the repeat.
void MultiplayerScoring::BotAdded(const std::string& botName, int id) {
    playerScores.try_emplace(id);
    LearnTeam(id, MultiplayerText::GetTeamOfBot(id));
    if (!botName.empty()) playerNames[id] = botName;
    if (!botName.empty() && std::find(botNames.begin(), botNames.end(), botName) == botNames.end())
        botNames.push_back(botName);
    OnScoreUpdated.Raise();
}

void MultiplayerScoring::OnPlayerEntered(const NetPlayer& player) {
    playerScores.try_emplace(player.actorNumber);
    if (IsTeamBased()) UpdateTeamForPlayer(player);
    playerNames[player.actorNumber] = player.nickName;
    // Gets the current totals sent out again, so that the newcomer doesn't start from zeros.
    PublishScores();
    MultiplayerEventLog::PublishEvent(MpEvent::JoinedTheMatch, player.actorNumber, 0);
    OnScoreUpdated.Raise();
}

void MultiplayerScoring::OnPlayerPropertiesChanged(const NetPlayer& player) {
    if (!IsTeamBased()) return;
    if (player.isLocal) return;  // this player's own team is set where it is chosen
    UpdateTeamForPlayer(player);
    OnScoreUpdated.Raise();
}

// The nickname stays in playerNames, so GetPlayerName can still name a pilot who has left.
void MultiplayerScoring::OnPlayerLeft(const NetPlayer& player) {
    playerScores.erase(player.actorNumber);
    if (IsTeamBased()) playerTeam.erase(player.actorNumber);
    MultiplayerEventLog::PublishEvent(MpEvent::LeftTheMatch, player.actorNumber, 0);
    OnScoreUpdated.Raise();
}

void MultiplayerScoring::PlaceOtherShip(OtherPlayer& ship) {
    NetView* view = ship.GetComponent<NetView>();
    if (!view) return;
    MpTeam team = MpTeam::None;
    // For a bot this is only a fallback; the bot's own team from the room replaces it below.
    if (const NetPlayer* owner = NetClient::FindPlayer(view->ownerActor())) team = MultiplayerText::GetTeam(*owner);
    if (ship.isBot) {
        if (const Bot* bot = ship.GetComponent<Bot>()) {
            team = MultiplayerText::GetTeamOfBot(bot->id);
        } else {
            Log::Error(Format("No bot component on {0} but isBot is true", ship.gameObject()->name()));
        }
    }
    int layer = ship.enemyLayer;
    if (ship.isBot) {
        layer = ship.allyLayer;
    } else if (IsTeamBased() && team != MpTeam::None && team == myTeam) {
        layer = friendlyFire ? ship.allyLayer : ship.ffOffAllyLayer;
    }
    ship.Apply(int(team), MultiplayerText::GetTeamColour(team), layer);
}
