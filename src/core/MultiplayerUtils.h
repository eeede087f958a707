#pragma once
// Match helpers. Only leaving a match and pilot names so far; here, below the folders that show
// names and offer the way out.
#include <string>

class MultiplayerUtils {
public:
    // The player leaves the match for the menu: the match is not rejoined after a later drop
    // (GameEvents' leavingMatch), the room is left for the lobby, then the menu loads.
    static void ReturnToMenu();
    // The pilot's shown name. Room nicknames and bot names come with the match flow; until then
    // every pilot is "Pilot " + id. Names from peers are markup-unsafe: escape before showing.
    static std::string GetPlayerName(int playerID);
};
