#pragma once
// Match helpers: leaving a match and pilot names; here, below the folders that show
// names and offer the way out.
#include <string>

class MultiplayerUtils {
public:
    // The player leaves the match for the menu: the match is not rejoined after a later drop
    // (GameEvents' leavingMatch), the room is left for the lobby, then the menu loads.
    static void ReturnToMenu();
    // The pilot's shown name: a member's nickname, a bot's name from the room, else what the
    // match's scoring cached, else "Pilot " + id. Names from peers are markup-unsafe: escape
    // before showing them as rich text.
    static std::string GetPlayerName(int playerID);
};
