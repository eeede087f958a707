#pragma once
#include "platform/engine/data/EnumNames.h"
// Where the player's eyes sit: the pilot's seat or a spectator position.

namespace Viewpoint {
enum class Location : int { Unknown = 0, Pilot = 1, Spectator = 2, None = 3 };
// In the enumeration's namespace, where argument-dependent lookup finds it whatever was included first.
KORVANE_ENUM_NAMES(Location, "Unknown", "Pilot", "Spectator", "None")
}
