#pragma once
// A stage's start kind, and also where the player's ship is now.
#include "platform/engine/data/EnumNames.h"

enum class PlayerStartLocation : int { Hyper = 0, Warp = 1, Dock = 2, Space = 3, Tutorial = 4, Nebula = 5 };
KORVANE_ENUM_NAMES(PlayerStartLocation, "Hyper", "Warp", "Dock", "Space", "Tutorial", "Nebula")
