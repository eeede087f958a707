/*
 * Works out a tilted axis once in Start and rotates the object about it in every Update.
 */
#include "flight/projectiles/BendyMissile.h"

#include <cmath>

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void BendyMissile::Register(TypeRegistry& types) {
    plat::Register<BendyMissile>(types, [](TypeBuilder<BendyMissile>& t) {
        t.Field("divergence", &BendyMissile::divergence);
        t.Field("corkscrew", &BendyMissile::corkscrew);
    });
}

void BendyMissile::Start() {
    const float r = divergence * Mathf::Deg2Rad;
    // With 15 degrees the axis is about (0, 0.26, 0.97), of unit length; changing divergence
    // afterwards does not move it.
    axis = Vector3{0, std::sin(r), std::cos(r)};  // in the object's own frame
}

void BendyMissile::Update() {
    transform()->Rotate(axis, corkscrew, Transform::Space::Self);
}
