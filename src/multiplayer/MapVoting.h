#pragma once
// The vote for the next map, kept by the master client. A player votes for one map at a time
// (voting again moves the vote); the master tells the others each count that changed. Votes
// come from the voter itself, for a map of the map list; counts only from the master.
#include <map>
#include <string>

#include "platform/engine/Essentials.h"

class MapVoting : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MapVoting)

    std::map<std::string, int> votesByMap;  // display name to votes
    std::map<int, std::string> mapByPlayer;  // actor to the map voted for
    plat::Event<> OnVotingUpdated;

    // Remote calls.
    void SubmitVote(int playerID, std::string mapName);  // on the master
    void UpdateVotes(std::string mapName, int votes);    // on the others
    // Sends this player's vote to the master.
    void Vote(const std::string& mapName);
    // Uniformly among the maps with the most votes (every map when nobody voted).
    std::string GetNextMap() const;

    void Start() override;

private:
    void Send(const std::string& map);
    void Forget(int actor);
};
