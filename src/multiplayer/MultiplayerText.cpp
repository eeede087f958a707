/*
 * Turns team and event values into the names, colours and lines shown to players, and reads team
 * choices back out of player and room properties. Nothing is stored here: each call works from its
 * arguments, the room's current properties or the name lookup. Event lines get their pilot names
 * through RichName, so escaping happens in one place.
 */
#include "multiplayer/MultiplayerText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/MultiplayerUtils.h"
#include "core/MyUtils.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPlayer.h"
#include "platform/ui/RichText.h"

using Multiplayer::Event;
using Multiplayer::Team;

const char* MultiplayerText::TeamName(Team team) {
    switch (team) {
        case Team::Blue:
            return "Blue";
        case Team::Red:
            return "Red";
        default:
            return "None";
    }
}

plat::Color MultiplayerText::GetTeamColour(Team team) {
    switch (team) {
        case Team::Red:
            return {1, 0, 0, 1};
        case Team::Blue:
            return {0.4f, 0.4f, 1, 1};
        case Team::None:
            return {1, 0.5f, 0, 1};
        default:
            return {1, 1, 1, 1};
    }
}

// Blue's 0.4 becomes 102, or 66 in hex, giving "<color=#6666ffff>". Clamping holds each channel to
// two digits, so the 17 characters and the terminator fit the buffer. Alpha is fixed at ff, and
// the caller must add the closing tag.
std::string MultiplayerText::RtfColourForTeam(Team team) {
    const plat::Color c = GetTeamColour(team);
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char tag[24];
    std::snprintf(tag, sizeof tag, "<color=#%02x%02x%02xff>", byte(c.r), byte(c.g), byte(c.b));
    return tag;
}

std::string MultiplayerText::RichName(int playerID) {
    return plat::RichText::Escape(MultiplayerUtils::GetPlayerName(playerID));
}

// The meaning of `other` depends on the event: a pilot for Destroyed and FriendlyFire, a team
// number for JoinedTeam, unused otherwise.
std::string MultiplayerText::EventToString(Event et, int playerID, int other) {
    static constexpr const char* kNames[] = {"Destroyed", "WasDestroyed", "DestroyedTheirShip", "JoinedTheMatch",
                                             "LeftTheMatch"};
    const std::string who = RichName(playerID);
    switch (et) {
        case Event::Destroyed:
            return who + " " + MyUtils::ToLabelFormat(kNames[0]) + " " + RichName(other);
        case Event::WasDestroyed:
        case Event::DestroyedTheirShip:
        case Event::JoinedTheMatch:
        case Event::LeftTheMatch:
            // Indexing by the event needs the first five enum values to run from 0 in the order of
            // kNames.
            return who + " " + MyUtils::ToLabelFormat(kNames[int(et)]);
        case Event::JoinedTeam:
            return who + " Joined " + TeamName(Team(other));
        case Event::FriendlyFire:
            return who + " Hit Teammate " + RichName(other);
    }
    // Reached only by a number that matches no event; the line is then just the name.
    return who;
}

Team MultiplayerText::GetTeam(const plat::NetPlayer& player) {
    return RoomProps::Team(player.customProperties, NetProtocol::kTeam);
}

// Bot ids are negative, so bot -3 is looked up under "bot -3 team".
Team MultiplayerText::GetTeamOfBot(int botId) {
    return RoomProps::Team(plat::NetClient::roomProperties(), "bot " + std::to_string(botId) + " team");
}
