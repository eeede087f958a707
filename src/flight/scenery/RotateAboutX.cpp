/*
 * Turns its object a little about its own x axis each frame.
 */
#include "flight/scenery/RotateAboutX.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

using namespace plat;

void RotateAboutX::Register(TypeRegistry& types) {
    plat::Register<RotateAboutX>(types, [](TypeBuilder<RotateAboutX>& t) {
        t.Field("degreesPerSecond", &RotateAboutX::degreesPerSecond);
    });
}

void RotateAboutX::Update() {
    // Scaled by frame time to keep the rate steady: 30 degrees per second over a 0.02 s frame is
    // 0.6 degrees.
    transform()->Rotate(Vector3{degreesPerSecond * Time::deltaTime, 0, 0}, Transform::Space::Self);
}
