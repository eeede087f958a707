/*
 * Hands the registry to the box, capsule, mesh and sphere colliders and the rigid body, each of
 * which registers its own fields.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace plat {

void RegisterPhysicsTypes(TypeRegistry& types) {
    BoxCollider::Register(types);
    CapsuleCollider::Register(types);
    MeshCollider::Register(types);
    Rigidbody::Register(types);
    SphereCollider::Register(types);
}

}  // namespace plat
