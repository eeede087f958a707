#pragma once
// The current world's random source for gameplay code. Each world (one peer) draws from its own
// generator, seeded from the clock when the world is made, so peers in one process and tests
// side by side never share a sequence; code outside any world draws from one per thread.
#include "platform/math/Rng.h"

namespace plat {

class Random {
public:
    static void InitState(uint64_t seed) { generator().Seed(seed); }
    static int Range(int min, int max) { return generator().Range(min, max); }
    static float Range(float min, float max) { return generator().Range(min, max); }
    static float value() { return generator().value(); }
    static Vector2 insideUnitCircle() { return generator().insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return generator().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return generator().onUnitSphere(); }
    static Quaternion rotationUniform() { return generator().rotationUniform(); }

    // The current world's generator, or this thread's outside any world.
    static Rng& generator();
};

}  // namespace plat
