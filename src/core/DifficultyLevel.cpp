/*
 * Derives one difficulty row from its index and a nonzero multiplier.
 */
#include "core/DifficultyLevel.h"

#include <cmath>

// Members initialise in declared order, so delta must stay declared above those computed from it:
// index 0 gives delta -2, two extra rounds and speed 0.8.
DifficultyLevel::DifficultyLevel(int thisIndex, float baseMult, std::string aName)
    : index(thisIndex),
      delta(thisIndex - 2),
      baseMultiplier(baseMult),
      inverseMultiplier(1.0f / baseMult),
      playerHealth(int(std::lround(100.0f / baseMult))),
      secondaryAmmoDelta(delta < 0 ? -delta : 0),
      maxSpeedPercentage(1.0f + 0.1f * float(delta)),
      name(std::move(aName)) {}
