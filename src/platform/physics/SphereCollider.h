/*
 * Describes a ball by a center and a radius, half a unit by default, that setters guard and
 * shape() hands on.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace plat {

class SphereCollider : public Collider {
public:
    KORVANE_COMPONENT(SphereCollider)

    Vector3 center() const { return center_; }
    bool set_center(const Vector3& c);
    float radius() const { return radius_; }
    bool set_radius(float r);  // finite and not negative, else refused

    ColliderShape shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace plat
