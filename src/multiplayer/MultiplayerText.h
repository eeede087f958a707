#pragma once
// Teams and match events as players see them: team names and colours, the rich-text colour tags,
// the event lines, and the teams peers and the room publish. Names come from peers and the room,
// so every name put into rich text here is escaped: a callsign cannot restyle a display.
#include <string>

#include "multiplayer/Multiplayer.h"
#include "platform/math/Color.h"

namespace plat {
struct NetPlayer;
}

class MultiplayerText {
public:
    static const char* TeamName(Multiplayer::Team team);  // "None", "Blue", "Red"
    // Red (1, 0, 0), Blue (0.4, 0.4, 1), None orange (1, 0.5, 0), anything else white.
    static plat::Color GetTeamColour(Multiplayer::Team team);
    // "<color=#rrggbbff>" of the team's colour.
    static std::string RtfColourForTeam(Multiplayer::Team team);
    // The pilot's name, escaped for rich text.
    static std::string RichName(int playerID);
    // The event's line, names escaped.
    static std::string EventToString(Multiplayer::Event et, int playerID, int other);
    // A member's "team" property; None when absent or not a team.
    static Multiplayer::Team GetTeam(const plat::NetPlayer& player);
    // The room's "bot <id> team"; None when absent.
    static Multiplayer::Team GetTeamOfBot(int botId);
};
