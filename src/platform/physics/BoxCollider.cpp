#include "platform/physics/BoxCollider.h"

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

static RegisterType<BoxCollider> reg("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
    phys::SetterField<Vector3>(t, "center", &BoxCollider::set_center);
    phys::SetterField<Vector3>(t, "size", &BoxCollider::set_size);
});

bool BoxCollider::set_center(const Vector3& c) {
    if (!phys::Finite(c)) {
        Refuse(("refused non-finite center " + c.ToString()).c_str());
        return false;
    }
    center_ = c;
    ShapeChanged();
    return true;
}

bool BoxCollider::set_size(const Vector3& s) {
    if (!phys::Finite(s)) {
        Refuse(("refused non-finite size " + s.ToString()).c_str());
        return false;
    }
    size_ = s;
    ShapeChanged();
    return true;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace plat
