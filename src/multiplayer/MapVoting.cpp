/*
 * Keeps a vote count per map and picks the next map from it. Vote sends the local player's choice
 * as the remote call "SubmitVote". On the master client, SubmitVote moves that player's vote, and
 * Send passes each changed count on as "UpdateVotes", which stores it. OnVotingUpdated is raised
 * after changes so that listeners can redraw. GetNextMap reads the counts at the end.
 */
#include "multiplayer/MapVoting.h"

#include <vector>

#include "core/MultiplayerCalls.h"
#include "multiplayer/MapInfo.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using plat::NetClient;

void MapVoting::Register(plat::TypeRegistry& types) {
    plat::Register<MapVoting>(types, [](plat::TypeBuilder<MapVoting>& t) {
        // These names must match the strings that Vote and Send pass to MultiplayerCalls::Send.
        t.Bind("SubmitVote", &MapVoting::SubmitVote);
        t.Bind("UpdateVotes", &MapVoting::UpdateVotes);
    });
}

void MapVoting::Start() {
    // try_emplace leaves a count alone that is already there, so one received before Start is not
    // set back to 0.
    for (const auto& [name, scene] : MapInfo::Get().MapNames()) votesByMap.try_emplace(name, 0);
    plat::Ref<plat::Object> me(this);
    auto& cb = NetClient::callbacks();
    cb.playerEntered.Add(me, [this](const plat::NetPlayer& p) {
        if (!NetClient::isMasterClient()) return;
        (void)p;
        // Repeats the standing counts for the newcomer; maps at 0 are skipped because its own
        // Start fills in the zeros.
        for (const auto& [map, votes] : votesByMap) {
            if (votes > 0) Send(map);
        }
    });
    cb.playerLeft.Add(me, [this](const plat::NetPlayer& p, bool) {
        if (NetClient::isMasterClient()) Forget(p.actorNumber);
        OnVotingUpdated.Raise();
    });
    OnVotingUpdated.Raise();
}

void MapVoting::Send(const std::string& map) {
    MultiplayerCalls::Send(GetComponent<plat::NetView>(), "UpdateVotes", {plat::NetValue(map), plat::NetValue(votesByMap[map])});
}

void MapVoting::Forget(int actor) {
    auto it = mapByPlayer.find(actor);
    if (it == mapByPlayer.end()) return;
    // Copied before the erase, which invalidates the iterator and the string it points to.
    const std::string map = it->second;
    mapByPlayer.erase(it);
    --votesByMap[map];
    Send(map);
}

void MapVoting::Vote(const std::string& mapName) {
    MultiplayerCalls::Send(GetComponent<plat::NetView>(), "SubmitVote",
                           {plat::NetValue(NetClient::localActorNumber()), plat::NetValue(mapName)});
}

void MapVoting::SubmitVote(int playerID, std::string mapName) {
    auto* view = GetComponent<plat::NetView>();
    // The voter votes for itself only, and for a map that can be loaded.
    if (!view || !NetClient::isMasterClient() ||
        !MultiplayerCalls::SenderMayCall("SubmitVote", view->messageInfo(), {plat::NetValue(playerID), plat::NetValue(mapName)}))
        return;
    if (!MapInfo::Get().IsMap(mapName)) {
        plat::Log::Warning(plat::Format("Vote from actor {0} for '{1}' ignored: not a map", playerID, mapName));
        return;
    }
    // Takes back the old vote first, so a player counts once. Moving from a map with 2 votes to
    // one with 0 sends 1 for the old map, then 1 for the new. Voting for the same map again goes
    // 2, 1, 2.
    Forget(playerID);
    ++votesByMap[mapName];
    Send(mapName);
    mapByPlayer[playerID] = mapName;
    OnVotingUpdated.Raise();
}

void MapVoting::UpdateVotes(std::string mapName, int votes) {
    auto* view = GetComponent<plat::NetView>();
    if (!view || !MultiplayerCalls::SenderMayCall("UpdateVotes", view->messageInfo(), {plat::NetValue(mapName), plat::NetValue(votes)}))
        return;
    if (!MapInfo::Get().IsMap(mapName) || votes < 0) return;
    votesByMap[mapName] = votes;
    OnVotingUpdated.Raise();
}

std::string MapVoting::GetNextMap() const {
    std::vector<std::string> top;
    int best = 0;
    for (const auto& [map, votes] : votesByMap) {
        // With counts 0, 2, 1, 2 the first map enters at the starting best of 0, the second clears
        // the list, the third is passed over and the fourth ties: two maps remain.
        if (votes > best) {
            best = votes;
            top.clear();
        }
        if (votes == best) top.push_back(map);
    }
    // Reached when votesByMap has no entries at all; maps without votes tie at 0 and fill the
    // list.
    if (top.empty()) {
        plat::Log::Error("Should not have an empty map list");
        for (const auto& [name, scene] : MapInfo::Get().MapNames()) top.push_back(name);
    }
    return top[size_t(plat::Random::Range(0, int(top.size())))];
}
