/*
 * A box-shaped collider whose fields change only through setters that can refuse a value, and
 * which describes itself to physics through shape().
 */
#pragma once
#include "platform/physics/Collider.h"

namespace plat {

class BoxCollider : public Collider {
public:
    KORVANE_COMPONENT(BoxCollider)

    Vector3 center() const { return center_; }
    bool set_center(const Vector3& c);
    Vector3 size() const { return size_; }
    bool set_size(const Vector3& s);  // finite, else refused

    ColliderShape shape() const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace plat
