#pragma once
// What the simulation keeps for each registered collider and rigid body. Private.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/physics/detail/ShapeGeometry.h"

namespace plat {
class Collider;
class CollisionMesh;
class Rigidbody;
class Transform;
}  // namespace plat

namespace plat::phys {

class PhysicsScene;
struct BodySim;

// One object as Bullet sees it: a collider with its own collision object, or a body.
struct SimObject {
    enum class Kind { Collider, Body };
    explicit SimObject(Kind k) : kind(k) {}
    virtual ~SimObject() = default;

    Kind kind;
    const PhysicsScene* owner = nullptr;
    bool inWorld = false;
    bool dead = false;         // removed; freed once nothing can refer to it
    uint32_t layerBits = 0;    // the layers of its colliders
    uint32_t collideBits = 0;  // the layers those collide with
};

struct ColliderSim : SimObject {
    ColliderSim() : SimObject(Kind::Collider) {}

    Collider* collider = nullptr;
    std::shared_ptr<const CollisionMesh> mesh;  // keeps mesh data alive while the shape uses it
    std::unique_ptr<btCollisionShape> shape;    // nullptr when the collider has nothing to collide with
    ScaledShape scaled;
    Vector3 scaledCenter;
    Vector3 builtScale{1, 1, 1};
    std::unique_ptr<btCollisionObject> own;  // its collision object, when not part of a body
    BodySim* body = nullptr;                 // attached body (solid ones are children of its shape)
    BodySim* wantBody = nullptr;             // the body it should be attached to
    bool inBody = false;
    int childIndex = -1;
    int layer = 0;
    bool trigger = false;
    bool shapeDirty = true;
    bool placeDirty = true;
    unsigned long long rawVersion = 0;   // transform version at the last sync
    unsigned long long poseVersion = 0;  // version the pose was taken at (own object) or local version (child)
    Transform* parentSeen = nullptr;
    Transform* rootSeen = nullptr;
    unsigned epochSeen = 0;
    size_t listIndex = 0;
};

struct BodySim : SimObject {
    BodySim() : SimObject(Kind::Body) {}

    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSim*> children;  // index = child index in compound
    bool rebuild = true;                 // children, flags or mass changed
    bool kinematic = false;
    bool detect = true;
    unsigned long long poseVersion = 0;
    btVector3 preVelocity{0, 0, 0};  // velocity before the current step
    bool moveTarget = false;        // MovePosition/MoveRotation pending
    btTransform target;
    size_t listIndex = 0;
};

// The body a collider belongs to; none once that body was removed, until the collider syncs.
inline BodySim* LiveBody(const ColliderSim* cs) { return cs->body && !cs->body->dead ? cs->body : nullptr; }

inline SimObject* SimOf(const btCollisionObject* co) { return co ? static_cast<SimObject*>(co->getUserPointer()) : nullptr; }

}  // namespace plat::phys
