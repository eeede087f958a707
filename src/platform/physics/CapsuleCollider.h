#pragma once
#include "platform/physics/Collider.h"

namespace plat {

class CapsuleCollider : public Collider {
public:
    KORVANE_COMPONENT(CapsuleCollider)

    Vector3 center() const { return center_; }
    bool set_center(const Vector3& c);
    float radius() const { return radius_; }
    bool set_radius(float r);
    // End to end, caps included; never less than the diameter in effect.
    float height() const { return height_; }
    bool set_height(float h);
    // The long axis: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    bool set_direction(int d);

    ColliderShape shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace plat
