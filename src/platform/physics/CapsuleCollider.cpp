#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

static RegisterType<CapsuleCollider> reg("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
    phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
    phys::SetterField<Vector3>(t, "center", &CapsuleCollider::set_center);
    phys::SetterField<float>(t, "radius", &CapsuleCollider::set_radius);
    phys::SetterField<float>(t, "height", &CapsuleCollider::set_height);
    phys::SetterField<int>(t, "direction", &CapsuleCollider::set_direction);
});

bool CapsuleCollider::set_center(const Vector3& c) {
    if (!phys::Finite(c)) {
        Refuse(("refused non-finite center " + c.ToString()).c_str());
        return false;
    }
    center_ = c;
    ShapeChanged();
    return true;
}

bool CapsuleCollider::set_radius(float r) {
    if (!std::isfinite(r) || r < 0) {
        Refuse(("refused radius " + std::to_string(r)).c_str());
        return false;
    }
    radius_ = r;
    ShapeChanged();
    return true;
}

bool CapsuleCollider::set_height(float h) {
    if (!std::isfinite(h) || h < 0) {
        Refuse(("refused height " + std::to_string(h)).c_str());
        return false;
    }
    height_ = h;
    ShapeChanged();
    return true;
}

bool CapsuleCollider::set_direction(int d) {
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

}  // namespace plat
