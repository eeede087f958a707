#pragma once
// One world's simulation on Bullet: registered colliders and bodies, kept in step with their
// components and transforms. Private to the physics facility.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/SceneQueries.h"
#include "platform/physics/detail/SimObjects.h"

namespace plat::phys {

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // From the components' OnEnable / OnDisable and their setters.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c, bool deliverExits);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb, bool deliverExits);
    void BodyChanged(Rigidbody* rb);

    // Brings Bullet in line with the components and their transforms.
    void Sync();
    // Before a query: syncs after a change of membership, a step, or at a new frame.
    void SyncForQuery();
    void Step(float dt);

    const CollisionMatrix& matrix() const { return matrix_; }
    void SetLayerCollision(int a, int b, bool collide);
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;

    btDiscreteDynamicsWorld& world() { return *world_; }
    btDbvtBroadphase& broadphase() { return *broadphase_; }
    SceneQueries& queries() { return queries_; }
    ContactTracker& contacts() { return contacts_; }

    // The collider behind a hit on a body's compound shape: a child index (partId -1) or a
    // triangle of a mesh child.
    static ColliderSim* ChildOf(const BodySim* b, int partId, int index);
    // World pose of a collider's shape.
    btTransform ShapeWorldPose(const ColliderSim* cs) const;
    // Velocity of what a collider belongs to, as it was before the step.
    btVector3 PreVelocity(const SimObject* s) const;

    int delivering = 0;  // callbacks in progress: nothing may be freed

private:
    void SyncCollider(ColliderSim* cs);
    void RebuildShape(ColliderSim* cs);
    void Place(ColliderSim* cs);
    void Detach(ColliderSim* cs);
    void UpdateOwnPose(ColliderSim* cs);
    void RebuildBody(BodySim* b);
    void TeleportBody(BodySim* b);
    BodySim* FindBody(const Collider* c) const;
    btTransform LocalPose(const ColliderSim* cs, const BodySim* b) const;
    void RemoveFromWorld(SimObject* s);
    void AddToWorld(SimObject* s);
    void Refilter();
    void WriteBack(BodySim* b);
    void Bury(std::unique_ptr<SimObject> s);
    void FlushGraveyard();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btEmptyShape emptyShape_;

    CollisionMatrix matrix_;
    Vector3 gravity_{0, -9.81f, 0};
    std::vector<std::unique_ptr<ColliderSim>> colliders_;
    std::vector<std::unique_ptr<BodySim>> bodies_;
    std::vector<std::unique_ptr<SimObject>> graveyard_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;
    unsigned epoch_ = 1;  // bumped when bodies come or go: colliders look for theirs again
    bool structureDirty_ = true;
    long long syncedFrame_ = -1;
    SceneQueries queries_;
    ContactTracker contacts_;
};

}  // namespace plat::phys
