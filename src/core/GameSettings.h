#pragma once
// The game type of the wave-round mode: Practice scatters rocks and decoys to shoot, Combat
// brings fighters, Load (a saved game, of which there are none) removes the ship and goes on as
// Combat. One per world, Combat until something chooses another.
#include "platform/engine/PerWorld.h"

class GameSettings {
public:
    enum class GameType { Practice = 0, Combat = 1, Load = 2 };

    static inline plat::PerWorld<GameType> gameType{GameType::Combat};
};
