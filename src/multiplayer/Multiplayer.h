#pragma once
// The enumerations matches share; their values travel as integers.

namespace Multiplayer {

enum class GameModes : int { Deathmatch = 0, TeamDeathmatch = 1 };

// ARRAY_COUNT sizes per-team tables and never travels.
enum class Team : int { None = 0, Blue = 1, Red = 2, ARRAY_COUNT = 3 };

enum class Event : int {
    Destroyed = 0,
    WasDestroyed = 1,
    DestroyedTheirShip = 2,
    JoinedTheMatch = 3,
    LeftTheMatch = 4,
    JoinedTeam = 5,
    FriendlyFire = 6,
};

}  // namespace Multiplayer
