/*
 * Each setter hands the new value to a checking helper that can refuse it, and shape() copies
 * center and radius unscaled, since PhysicsScene::RebuildShape applies the transform's scale
 * later.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

bool SphereCollider::set_center(const Vector3& c) {
    return SetFiniteVector(center_, c, "center");
}

bool SphereCollider::set_radius(float r) {
    return SetLength(radius_, r, "radius");
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::Register(TypeRegistry& types) {
    plat::Register<SphereCollider>(types, [](TypeBuilder<SphereCollider>& t) {
        // Binding the setters rather than the members sends registry values through the same
        // checks.
        phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
        phys::SetterField<Vector3>(t, "center", &SphereCollider::set_center);
        phys::SetterField<float>(t, "radius", &SphereCollider::set_radius);
    });
}

}  // namespace plat
