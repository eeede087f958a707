#pragma once
// The sets of radio lines: the current mission's, the general ones, the enemy's (never loaded)
// and the tutorial's.
enum class ChatterCategory { Mission = 0, General = 1, Enemy = 2, Tutorial = 3 };
