/*
 * Stores the box's centre and size through the checking setters of Collider, which also tell the
 * physics scene to reshape. shape() hands the current fields over unscaled.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

bool BoxCollider::set_center(const Vector3& c) {
    return SetFiniteVector(center_, c, "center");
}

bool BoxCollider::set_size(const Vector3& s) {
    return SetFiniteVector(size_, s, "size");
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::Register(TypeRegistry& types) {
    plat::Register<BoxCollider>(types, [](TypeBuilder<BoxCollider>& t) {
        // Fields are bound to setters, so values set this way get the same checks and reshaping.
        phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
        phys::SetterField<Vector3>(t, "center", &BoxCollider::set_center);
        phys::SetterField<Vector3>(t, "size", &BoxCollider::set_size);
    });
}

}  // namespace plat
