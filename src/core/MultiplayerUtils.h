#pragma once
// Match helpers. Only leaving a match and pilot names so far; here, below the folders that show
// names and offer the way out.
#include <string>

class MultiplayerUtils {
public:
    // Not available yet: logged as an error, nothing happens.
    static void ReturnToMenu();
    // The pilot's shown name. Room nicknames and bot names come with the match flow; until then
    // every pilot is "Pilot " + id. Names from peers are markup-unsafe: escape before showing.
    static std::string GetPlayerName(int playerID);
};
