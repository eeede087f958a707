#pragma once
// Gives each ship its own prediction, jink strength and speed limits, drawn once at start.
#include "platform/engine/Essentials.h"

class AI_Randomiser : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_Randomiser)

    bool prediction = false, jink = false, minSpeed = false, maxSpeed = false;
    float predictionMin = 0, predictionMax = 0;
    float jinkMin = 1, jinkMax = 1;
    float jinkMultiplier = 0;  // read by the jink manoeuvre
    float minSpeedMin = 0, minSpeedMax = 0, maxSpeedMin = 0, maxSpeedMax = 0;

    void Start() override;
};
