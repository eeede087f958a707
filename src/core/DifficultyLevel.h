#pragma once
// One row of the difficulty table: a multiplier and what follows from it.
#include <string>

class DifficultyLevel {
public:
    DifficultyLevel() = default;
    DifficultyLevel(int thisIndex, float baseMult, std::string aName);

    int index = 0;
    int delta = 0;  // index - 2
    float baseMultiplier = 1;
    float inverseMultiplier = 1;
    int playerHealth = 100;        // the player's full health on this row
    int secondaryAmmoDelta = 0;    // extra secondary rounds on the easy rows
    float maxSpeedPercentage = 1;  // speed cap of AI ships
    std::string name;
};
