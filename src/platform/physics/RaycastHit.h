#pragma once
// The result of a ray or sphere cast against one collider.
#include "platform/engine/core/Object.h"
#include "platform/math/Vector3.h"

namespace plat {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;    // the collider's attached body, if any
    Ref<Transform> transform;    // the body's transform, else the collider's
    int triangleIndex = -1;      // for mesh colliders
};

}  // namespace plat
