/*
 * Turns the model 3 degrees per second whatever the frame rate, a full turn in 120 seconds; a 0.02
 * second frame adds 0.06 degrees.
 */
#include "missions/navcomp/Worldmap.h"

#include "platform/engine/Time.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Vector3.h"

void Worldmap::Register(plat::TypeRegistry& types) {
    plat::Register<Worldmap>(types, [](plat::TypeBuilder<Worldmap>&) {});
}

void Worldmap::Update() {
    transform()->Rotate(plat::Vector3::up(), kDegreesPerSecond * plat::Time::deltaTime,
                        plat::Transform::Space::Self);
}
