/*
 * Holds a capsule's centre, radius, height and axis, and reports them as an unscaled
 * ColliderShape. Each setter checks its value and calls for a reshape only when it accepts it.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

bool CapsuleCollider::set_center(const Vector3& c) {
    return SetFiniteVector(center_, c, "center");
}

bool CapsuleCollider::set_radius(float r) {
    return SetLength(radius_, r, "radius");
}

// Does not compare the height with the radius: a height of 0.5 with a radius of 0.5 is stored as
// given, although the diameter is 1.
bool CapsuleCollider::set_height(float h) {
    return SetLength(height_, h, "height");
}

bool CapsuleCollider::set_direction(int d) {
    // The old axis stays in effect after a refusal, and no reshape is triggered.
    if (d < 0 || d > 2) {
        Refuse(("refused direction " + std::to_string(d) + " (0 x, 1 y, 2 z)").c_str());
        return false;
    }
    direction_ = d;
    ShapeChanged();
    return true;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

void CapsuleCollider::Register(TypeRegistry& types) {
    plat::Register<CapsuleCollider>(types, [](TypeBuilder<CapsuleCollider>& t) {
        phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
        phys::SetterField<Vector3>(t, "center", &CapsuleCollider::set_center);
        phys::SetterField<float>(t, "radius", &CapsuleCollider::set_radius);
        phys::SetterField<float>(t, "height", &CapsuleCollider::set_height);
        phys::SetterField<int>(t, "direction", &CapsuleCollider::set_direction);
    });
}

}  // namespace plat
