#pragma once
// Process-wide random source for gameplay code; main thread only.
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

    // The shared generator, seeded from the clock at start-up until InitState is called.
    static Rng& generator();
};

}  // namespace plat
