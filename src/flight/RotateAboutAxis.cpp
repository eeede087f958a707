#include "flight/RotateAboutAxis.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

using namespace plat;

void RotateAboutAxis::Register(TypeRegistry& types) {
    plat::Register<RotateAboutAxis>(types, [](TypeBuilder<RotateAboutAxis>& t) {
        t.Field("axis", &RotateAboutAxis::axis);
        t.Field("degreesPerSecond", &RotateAboutAxis::degreesPerSecond);
    });
}

void RotateAboutAxis::Update() {
    // A zero axis would turn about nothing: the object stays as it is.
    if (axis.sqrMagnitude() == 0) return;
    transform()->Rotate(axis.normalized(), degreesPerSecond * Time::deltaTime, Transform::Space::Self);
}
