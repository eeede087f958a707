/*
 * Each frame aims this transform along a clamped blend of the parent's and the camera's forward
 * directions.
 */
#include "cockpit/radar/RadarRotator.h"

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void RadarRotator::Update() {
    Transform* t = transform();
    Transform* parent = t->parent();
    if (!cam || !parent) return;
    // The limit is in radians. A look 40 degrees aside is followed fully; one at 120 stops at 85.
    const Vector3 f = Vector3::RotateTowards(parent->forward(), cam->forward(), 1.4835298f, 0);
    // The parent's up keeps the screen level with the cockpit when the head tilts.
    t->set_rotation(Quaternion::LookRotation(f, parent->up()));
}

void RadarRotator::Register(plat::TypeRegistry& types) {
    plat::Register<RadarRotator>(types,
                                 [](TypeBuilder<RadarRotator>& t) { t.Field("cam", &RadarRotator::cam); });
}
