#pragma once
// A room of bots a player starts when quick play finds no room to join.
#include <string>

#include "multiplayer/Multiplayer.h"

struct BotRoom {
    std::string name;  // the hosting bot's
    Multiplayer::GameModes mode = Multiplayer::GameModes::Deathmatch;
    bool ff = false;
    std::string map;  // a map's display name
    int botCount = 0;
    int maxPlayers = 6;

    // A deathmatch without friendly fire on a random map, hosted by a random bot, with 4 or 5
    // bots and room for 10 or 11.
    static BotRoom MakeRandom();
};
