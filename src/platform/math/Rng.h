#pragma once
// Seedable random generator (xorshift128+); plain value type, no allocation.
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"

namespace plat {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x5EEDu) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float value();
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    // Uniformly distributed orientation.
    Quaternion rotationUniform();

private:
    uint64_t s0_ = 0, s1_ = 0;
};

}  // namespace plat
