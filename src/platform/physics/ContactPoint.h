#pragma once
// One point where two colliders touch, seen from the object that receives the callback.
#include "platform/math/Vector3.h"

namespace plat {

class Collider;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;           // points away from the other collider, toward this one
    float separation = 0;     // negative while the shapes overlap
    Vector3 impulse;          // applied to this object at this point during the step
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace plat
