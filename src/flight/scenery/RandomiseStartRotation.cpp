/*
 * Adds a random turn to its object on every enable, on top of the rotation it already has, so
 * repeated enables add up.
 */
#include "flight/scenery/RandomiseStartRotation.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

using namespace plat;

void RandomiseStartRotation::Register(TypeRegistry& types) {
    plat::Register<RandomiseStartRotation>(types, [](TypeBuilder<RandomiseStartRotation>& t) {
        t.Field("x", &RandomiseStartRotation::x);
        t.Field("y", &RandomiseStartRotation::y);
        t.Field("z", &RandomiseStartRotation::z);
    });
}

void RandomiseStartRotation::OnEnable() {
    // An axis that is not chosen gets 0 and draws no random number.
    auto turn = [](bool on) { return on ? Random::Range(0.0f, 360.0f) : 0.0f; };
    const Vector3 by{turn(x), turn(y), turn(z)};
    transform()->Rotate(by, Transform::Space::Self);
}
