/*
 * Draws the enabled values once in Start and writes prediction and the speed limits straight into
 * the AI_Target and AI_Steering beside it. A flag left false keeps that component's own setting,
 * and a missing component is passed over.
 */
#include "ai/AI_Randomiser.h"

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

using namespace plat;

void AI_Randomiser::Start() {
    if (prediction)
        if (auto* t = GetComponent<AI_Target>()) t->prediction = Random::Range(predictionMin, predictionMax);
    if (jink) jinkMultiplier = Random::Range(jinkMin, jinkMax);
    if (minSpeed || maxSpeed) {
        if (auto* s = GetComponent<AI_Steering>()) {
            // The two draws are independent, so the ranges must not overlap if the minimum is to
            // stay below the maximum.
            if (minSpeed) s->minSpeed = Random::Range(minSpeedMin, minSpeedMax);
            if (maxSpeed) s->maxSpeed = Random::Range(maxSpeedMin, maxSpeedMax);
        }
    }
    // Only the jink manoeuvre reads this component later.
    if (!jink) Destroy(this);
}

// jinkMultiplier is left out because it is the result of a draw, not a setting.
void AI_Randomiser::Register(TypeRegistry& types) {
    plat::Register<AI_Randomiser>(types, [](TypeBuilder<AI_Randomiser>& t) {
        t.Field("prediction", &AI_Randomiser::prediction);
        t.Field("jink", &AI_Randomiser::jink);
        t.Field("minSpeed", &AI_Randomiser::minSpeed);
        t.Field("maxSpeed", &AI_Randomiser::maxSpeed);
        t.Field("predictionMin", &AI_Randomiser::predictionMin);
        t.Field("predictionMax", &AI_Randomiser::predictionMax);
        t.Field("jinkMin", &AI_Randomiser::jinkMin);
        t.Field("jinkMax", &AI_Randomiser::jinkMax);
        t.Field("minSpeedMin", &AI_Randomiser::minSpeedMin);
        t.Field("minSpeedMax", &AI_Randomiser::minSpeedMax);
        t.Field("maxSpeedMin", &AI_Randomiser::maxSpeedMin);
        t.Field("maxSpeedMax", &AI_Randomiser::maxSpeedMax);
    });
}
