#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

static RegisterType<SphereCollider> reg("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
    phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
    phys::SetterField<Vector3>(t, "center", &SphereCollider::set_center);
    phys::SetterField<float>(t, "radius", &SphereCollider::set_radius);
});

bool SphereCollider::set_center(const Vector3& c) {
    if (!phys::Finite(c)) {
        Refuse(("refused non-finite center " + c.ToString()).c_str());
        return false;
    }
    center_ = c;
    ShapeChanged();
    return true;
}

bool SphereCollider::set_radius(float r) {
    if (!std::isfinite(r) || r < 0) {
        Refuse(("refused radius " + std::to_string(r)).c_str());
        return false;
    }
    radius_ = r;
    ShapeChanged();
    return true;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace plat
