/*
 * Keeps a Bullet world in line with the scene's colliders and rigid bodies, steps it and writes
 * the results back. Adding, removing or changing a component mostly sets dirty flags; Sync does
 * the real work, before each step and before queries that need it. It handles colliders first,
 * because placing one can mark its body for rebuilding, and then the bodies. Step applies moves
 * and drag, runs Bullet, updates the transforms and finally lets the contact tracker call back.
 * Removed objects wait in a graveyard until a Sync that runs outside callbacks.
 */
#include "platform/physics/detail/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace plat::phys {
namespace {

// Null means the object stands still in the world: a collider without a live body.
const BodySim* BodyOf(const SimObject* s) {
    if (s->kind == SimObject::Kind::Body) return static_cast<const BodySim*>(s);
    return LiveBody(static_cast<const ColliderSim*>(s));
}

bool IsTriggerSim(const SimObject* s) {
    return s->kind == SimObject::Kind::Collider && static_cast<const ColliderSim*>(s)->trigger;
}

bool IsDynamic(const SimObject* s) {
    return s->kind == SimObject::Kind::Body && !static_cast<const BodySim*>(s)->kinematic;
}

// Which pairs Bullet may look at: the layer matrix, and only pairs that can report something.
bool ShouldPair(const SimObject* a, const SimObject* b) {
    if (!a || !b || a == b || a->dead || b->dead) return false;
    // For a body these bits are the union over its children, so this is a coarse test; ChildPairs
    // settles each child. Checking one direction relies on a symmetric matrix.
    if (!(a->layerBits & b->collideBits)) return false;
    const BodySim* ba = BodyOf(a);
    const BodySim* bb = BodyOf(b);
    // A body's own triggers are separate objects, and must not report the body they sit on.
    if (ba && ba == bb) return false;
    if ((ba && !ba->detect) || (bb && !bb->detect)) return false;
    // A trigger needs a body on at least one side, kinematic or not. Two solid objects need a
    // dynamic one, so neither two static colliders nor two kinematic bodies form a pair.
    if (IsTriggerSim(a) || IsTriggerSim(b)) return ba || bb;
    return IsDynamic(a) || IsDynamic(b);
}

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldPair(SimOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                          SimOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
    }
};

// Children of one body may sit on different layers (a shield on a hull): the matrix decides per child.
bool ChildPairs(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* a = static_cast<const ColliderSim*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderSim*>(s1->getUserPointer());
    // A shape without a collider behind it, such as a whole compound, is let through; Bullet asks
    // again for the children inside it.
    if (!a || !b || !a->owner) return true;
    return a->owner->matrix().Collides(a->layer, b->layer);
}

// Layer 5 gives 32. The mask keeps the shift in range, so layer 32 would wrap to layer 0.
uint32_t Bit(int layer) { return 1u << (layer & 31); }

std::string ObjectName(const Component* c) { return c && c->gameObject() ? c->gameObject()->name() : std::string(); }

// Fills p and q even when it returns false, so that callers can print the refused values.
bool PoseOfTransform(const Transform* t, Vector3& p, Quaternion& q) {
    p = t->position();
    q = t->rotation();
    return Finite(p) && Finite(q);
}

}  // namespace

PhysicsScene::PhysicsScene() : queries_(*this), contacts_(*this) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // Our compound shapes carry no child tree, which the compound-compound algorithm wants.
    dispatcher_->registerCollisionCreateFunc(
        COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
        config_->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE));
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these four parts, so they have to outlive it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, 0, 0));  // each body gets its own, by useGravity
    filter_ = std::make_unique<PairFilter>();
    // This callback takes the place of Bullet's own group and mask test for new pairs.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // The hook is one global for the whole process, so it finds its scene through the collider's
    // owner instead of a captured pointer.
    gCompoundChildShapePairCallback = &ChildPairs;
    matrix_ = CollisionMatrix::Default();
    colliders_.reserve(256);
    bodies_.reserve(128);
    graveyard_.reserve(64);
}

PhysicsScene::~PhysicsScene() {
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        // The components can outlive the scene; clearing their links keeps them from reaching into
        // freed memory.
        b->rb->sim_ = nullptr;
        b->rb->scene_ = nullptr;
    }
    for (auto& cs : colliders_) {
        if (cs->own && cs->inWorld) world_->removeCollisionObject(cs->own.get());
        cs->collider->sim_ = nullptr;
        cs->collider->scene_ = nullptr;
    }
    // Destroyed by hand before the other members, as its destructor still uses the broadphase and
    // the dispatcher.
    world_.reset();
}

// ---------------------------------------------------------------- membership

void PhysicsScene::AddCollider(Collider* c) {
    if (c->sim_) return;
    auto cs = std::make_unique<ColliderSim>();
    cs->owner = this;
    cs->collider = c;
    // Remembers the slot, so that removal needs no search; the index must follow whenever an entry
    // moves.
    cs->listIndex = colliders_.size();
    c->sim_ = cs.get();
    c->scene_ = this;
    colliders_.push_back(std::move(cs));
    structureDirty_ = true;
}

void PhysicsScene::RemoveCollider(Collider* c, bool deliverExits) {
    ColliderSim* cs = c->sim_;
    if (!cs || cs->dead) return;
    cs->dead = true;
    // Which pairs it ends: its own object's, or the body's that went through it.
    const SimObject* pairsOf = cs->inBody ? static_cast<const SimObject*>(cs->body) : cs;
    // Worked out before Detach, which clears inBody.
    const Collider* through = cs->inBody ? c : nullptr;
    Detach(cs);
    c->sim_ = nullptr;
    c->scene_ = nullptr;
    const size_t i = cs->listIndex;
    std::unique_ptr<ColliderSim> owned = std::move(colliders_[i]);
    // The last entry fills the gap: removing slot 1 of 4 moves slot 3 into slot 1. When the
    // removed entry is itself the last, there is nothing to move.
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->listIndex = i;
    }
    colliders_.pop_back();
    Bury(std::move(owned));
    structureDirty_ = true;
    // Comes last because exit callbacks can add or remove objects, and by now the lists are
    // consistent again. The sim object itself is still alive in the graveyard.
    contacts_.Forget(pairsOf, through, deliverExits);
}

void PhysicsScene::ColliderChanged(Collider* c) {
    if (!c->sim_) return;
    c->sim_->shapeDirty = true;
    structureDirty_ = true;
}

void PhysicsScene::AddBody(Rigidbody* rb) {
    if (rb->sim_) return;
    auto b = std::make_unique<BodySim>();
    b->owner = this;
    b->rb = rb;
    // No child tree and no reserved space; RebuildBody fills in the children.
    b->compound = std::make_unique<btCompoundShape>(false, 0);
    // Mass 1 and the empty shape are placeholders until RebuildBody sets the real ones and adds
    // the body to the world.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape_, btVector3(0, 0, 0));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setLinearVelocity(ToBt(rb->velocity()));
    b->body->setAngularVelocity(ToBt(rb->angularVelocity()));
    b->listIndex = bodies_.size();
    rb->sim_ = b.get();
    rb->scene_ = this;
    bodies_.push_back(std::move(b));
    // A new epoch makes each collider search for its body again at the next sync, as this one may
    // now be the nearest.
    ++epoch_;
    structureDirty_ = true;
}

void PhysicsScene::RemoveBody(Rigidbody* rb, bool deliverExits) {
    BodySim* b = rb->sim_;
    if (!b || b->dead) return;
    b->dead = true;
    if (b->inWorld) {
        world_->removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    for (ColliderSim* cs : b->children) {
        // The former children are placed anew at the next sync, in another body further up or as
        // static objects of their own.
        cs->inBody = false;
        cs->placeDirty = true;
    }
    b->children.clear();
    // Colliders that pointed at it (triggers on it, colliders that were to join it) are not
    // searched for: the epoch below makes each look for its body again at the next sync, before
    // the body is freed, and until then a dead body reads as none (LiveBody).
    rb->sim_ = nullptr;
    rb->scene_ = nullptr;
    const size_t i = b->listIndex;
    std::unique_ptr<BodySim> owned = std::move(bodies_[i]);
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->listIndex = i;
    }
    bodies_.pop_back();
    Bury(std::move(owned));
    ++epoch_;
    structureDirty_ = true;
    // The body is only buried, not freed, so its address still serves to find its pairs.
    contacts_.Forget(b, nullptr, deliverExits);
}

void PhysicsScene::BodyChanged(Rigidbody* rb) {
    if (!rb->sim_) return;
    rb->sim_->rebuild = true;
    structureDirty_ = true;
}

// Objects are kept instead of freed because queued contact events and Bullet shapes may still
// point at them.
void PhysicsScene::Bury(std::unique_ptr<SimObject> s) { graveyard_.push_back(std::move(s)); }

void PhysicsScene::FlushGraveyard() { graveyard_.clear(); }

// ---------------------------------------------------------------- settings

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
    // An unchanged setting returns early, since refiltering puts every object back into the world.
    if (matrix_.Collides(a, b) == collide) return;
    matrix_.Set(a, b, collide);
    Refilter();
}

void PhysicsScene::Refilter() {
    // Bullet keeps pairs it has accepted; putting every object back makes it ask again.
    for (auto& cs : colliders_) cs->placeDirty = true;
    // RebuildBody removes and adds the body again, and recomputes its layer bits from the changed
    // matrix.
    for (auto& b : bodies_) b->rebuild = true;
    structureDirty_ = true;
}

void PhysicsScene::SetGravity(const Vector3& g) {
    if (!Finite(g)) {
        Log::Error("Physics.gravity: refused non-finite gravity " + g.ToString());
        return;
    }
    gravity_ = g;
    // Gravity is stored in each Bullet body, so all of them must be rebuilt to receive the new
    // value.
    for (auto& b : bodies_) b->rebuild = true;
    structureDirty_ = true;
}

// ---------------------------------------------------------------- sync

void PhysicsScene::SyncForQuery() {
    // At most one sync per frame, unless a flagged change or a finished step, which resets
    // syncedFrame_ to -1, asks for another.
    if (structureDirty_ || syncedFrame_ != Time::frameCount) Sync();
}

void PhysicsScene::Sync() {
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i].get());
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodySim* b = bodies_[i].get();
        if (b->rebuild) {
            RebuildBody(b);
        } else if (b->rb->transform()->version() != b->poseVersion) {
            TeleportBody(b);
        }
    }
    // Old shapes and buried colliders are freed only after the bodies were rebuilt, because a
    // compound may point at their shapes until then.
    retired_.clear();
    if (!delivering) FlushGraveyard();
    structureDirty_ = false;
    syncedFrame_ = Time::frameCount;
}

void PhysicsScene::SyncCollider(ColliderSim* cs) {
    Collider* c = cs->collider;
    Transform* t = c->transform();
    const unsigned long long v = t->version();
    const bool changed = v != cs->rawVersion || cs->epochSeen != epoch_;
    if (changed) {
        Transform* parent = t->parent();
        Transform* root = t->root();
        // Climbing the ancestors is costly, so it is repeated only when a body came or went, or
        // when the parent or root is a different one.
        if (cs->epochSeen != epoch_ || parent != cs->parentSeen || root != cs->rootSeen) {
            cs->epochSeen = epoch_;
            cs->parentSeen = parent;
            cs->rootSeen = root;
            BodySim* want = FindBody(c);
            if (want != cs->wantBody) {
                cs->wantBody = want;
                cs->placeDirty = true;
            }
        }
        // The scale is built into the shape, so a new scale needs a new shape and not just a new
        // pose.
        if (t->lossyScale() != cs->builtScale) cs->shapeDirty = true;
    }
    if (c->gameObject()->layer() != cs->layer) {
        cs->layer = c->gameObject()->layer();
        cs->placeDirty = true;
    }
    if (c->isTrigger() != cs->trigger) {
        cs->trigger = c->isTrigger();
        cs->placeDirty = true;
    }
    // The order matters: a rebuilt shape sets placeDirty, and the test after it then swaps the
    // shape in. A collider that only moved takes the cheaper pose update.
    if (cs->shapeDirty) RebuildShape(cs);
    if (cs->placeDirty) {
        Place(cs);
    } else if (changed) {
        UpdateOwnPose(cs);
    }
    cs->rawVersion = v;
}

void PhysicsScene::RebuildShape(ColliderSim* cs) {
    // Cleared before the scale check, so a bad scale is logged once instead of on every sync. The
    // previous shape, if there is one, remains in use.
    cs->shapeDirty = false;
    cs->placeDirty = true;
    const Collider* c = cs->collider;
    const Vector3 scale = c->transform()->lossyScale();
    if (!Finite(scale)) {
        Log::Error(Format("{0} on '{1}': refused non-finite scale {2}", c->TypeName(), ObjectName(c), scale.ToString()));
        return;
    }
    ColliderShape desc = c->shape();
    cs->builtScale = scale;
    cs->mesh = desc.mesh;
    cs->scaled = ScaleShape(desc, scale, cs->scaledCenter);
    std::unique_ptr<btCollisionShape> shape = BuildShape(cs->scaled, cs->mesh);
    // ChildPairs reads this pointer to get from a Bullet shape to its collider and layer. A null
    // shape is allowed and makes Place leave the collider out.
    if (shape) shape->setUserPointer(cs);
    if (cs->shape) retired_.push_back(std::move(cs->shape));  // still referenced until re-placed
    cs->shape = std::move(shape);
}

BodySim* PhysicsScene::FindBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                // The nearest body wins, starting with the collider's own object. Bodies that are
                // dead or not registered with this scene are passed over and the climb goes on.
                if (rb->sim_ && !rb->sim_->dead && rb->scene_ == this) return rb->sim_;
            }
        }
    }
    return nullptr;
}

void PhysicsScene::Detach(ColliderSim* cs) {
    if (cs->own && cs->inWorld) {
        world_->removeCollisionObject(cs->own.get());
        cs->inWorld = false;
    }
    if (cs->inBody) {
        auto& ch = cs->body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), cs), ch.end());
        // Taking out one child shifts the indices of those after it, and the compound still holds
        // the old shape, so the body must be rebuilt.
        cs->body->rebuild = true;
        cs->inBody = false;
        cs->childIndex = -1;
    }
}

void PhysicsScene::Place(ColliderSim* cs) {
    Detach(cs);
    cs->placeDirty = false;
    cs->body = cs->wantBody;
    cs->layerBits = Bit(cs->layer);
    cs->collideBits = matrix_.Mask(cs->layer);
    if (!cs->shape) return;
    // Solid colliders with a body become part of its compound. Triggers stay separate even on a
    // body, since a body's parts all collide as solid, and they follow their transform instead.
    if (cs->body && !cs->trigger) {
        cs->body->children.push_back(cs);
        cs->body->rebuild = true;
        cs->inBody = true;
        return;
    }
    if (!cs->own) {
        cs->own = std::make_unique<btCollisionObject>();
        cs->own->setUserPointer(cs);
    }
    btCollisionObject* co = cs->own.get();
    co->setCollisionShape(cs->shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts but does not push anything apart.
    if (cs->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    // Any version but 0 now counts as new, so the call below sets the pose before the object
    // enters the world.
    cs->poseVersion = 0;
    UpdateOwnPose(cs);
    world_->addCollisionObject(co);
    cs->inWorld = true;
}

void PhysicsScene::UpdateOwnPose(ColliderSim* cs) {
    const Transform* t = cs->collider->transform();
    if (cs->inBody) {
        BodySim* b = cs->body;
        // Comparing the difference tells a move within the body from a move of the whole: if both
        // versions rise together, 12 - 10 and 13 - 11 are both 2 and nothing is updated.
        const unsigned long long local = t->version() - b->rb->transform()->version();
        // A body waiting for a rebuild is skipped, as its child indices may be out of date and
        // RebuildBody sets all local poses anyway.
        if (local != cs->poseVersion && !b->rebuild) {
            b->compound->updateChildTransform(cs->childIndex, LocalPose(cs, b), true);
            if (b->inWorld) world_->updateSingleAabb(b->body.get());
        }
        cs->poseVersion = local;
        return;
    }
    if (!cs->own || t->version() == cs->poseVersion) return;
    // Stored before the check, so a non-finite pose is reported once per change; the object stays
    // at its last good pose.
    cs->poseVersion = t->version();
    Vector3 p;
    Quaternion q;
    if (!PoseOfTransform(t, p, q)) {
        Log::Error(Format("{0} on '{1}': refused non-finite pose {2} {3}", cs->collider->TypeName(), ObjectName(cs->collider),
                          p.ToString(), q.ToString()));
        return;
    }
    const ShapePose pose = PoseOf(p, q, cs->scaledCenter);
    cs->own->setWorldTransform(ToBt(pose.position, pose.rotation));
    if (cs->inWorld) world_->updateSingleAabb(cs->own.get());
}

btTransform PhysicsScene::LocalPose(const ColliderSim* cs, const BodySim* b) const {
    const Transform* bt = b->rb->transform();
    const Transform* ct = cs->collider->transform();
    const ShapePose pose = PoseOf(ct->position(), ct->rotation(), cs->scaledCenter);
    const Quaternion inv = Quaternion::Inverse(bt->rotation());
    // Expresses the shape's world pose in the body's frame. With an unrotated body at (10, 0, 0)
    // and a shape at (12, 0, 0), the offset is (2, 0, 0).
    return ToBt(inv * (pose.position - bt->position()), inv * pose.rotation);
}

void PhysicsScene::RebuildBody(BodySim* b) {
    btRigidBody* body = b->body.get();
    if (b->inWorld) {
        // The body is out of the world while its shape, mass and flags change; adding it back
        // makes Bullet test its pairs afresh.
        world_->removeRigidBody(body);
        b->inWorld = false;
    }
    b->rebuild = false;
    btCompoundShape* compound = b->compound.get();
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    b->layerBits = 0;
    b->collideBits = 0;
    const unsigned long long bodyVersion = b->rb->transform()->version();
    for (size_t i = 0; i < b->children.size(); ++i) {
        ColliderSim* cs = b->children[i];
        // The index must equal the child's position in the compound, since ChildOf and
        // UpdateOwnPose use one to find the other.
        cs->childIndex = int(i);
        compound->addChildShape(LocalPose(cs, b), cs->shape.get());
        cs->poseVersion = cs->collider->transform()->version() - bodyVersion;
        // A hull on layer 0 and a shield on layer 3 give 1 | 8 = 9, so the body pairs with
        // whatever either of them may hit.
        b->layerBits |= Bit(cs->layer);
        b->collideBits |= matrix_.Mask(cs->layer);
    }
    const Rigidbody* rb = b->rb;
    b->kinematic = rb->isKinematic();
    b->detect = rb->detectCollisions();
    body->setCollisionShape(b->children.empty() ? static_cast<btCollisionShape*>(&emptyShape_) : compound);
    if (b->kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float m = rb->mass();
        // A solid ball has 0.4 * m * r * r, which for r = 0.5 is 0.1 * m; a mass of 2 gives 0.2 on
        // each axis.
        btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);  // a ball of half a unit when it has no shape
        if (!b->children.empty()) compound->calculateLocalInertia(m, inertia);
        body->setMassProps(m, inertia);
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body->updateInertiaTensor();
    // Without this flag, addRigidBody would replace the body's gravity with the world's, which is
    // zero.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(rb->useGravity() && !b->kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    // Bullet's damping is off because Step applies drag itself, and both together would slow the
    // body twice.
    body->setDamping(0, 0);
    // The body never falls asleep, so it reacts to changes at once even after a long rest.
    body->forceActivationState(DISABLE_DEACTIVATION);
    // The pose is set before the body is added, so it enters the broadphase where it belongs.
    TeleportBody(b);
    world_->addRigidBody(body);
    b->inWorld = true;
}

void PhysicsScene::TeleportBody(BodySim* b) {
    const Transform* t = b->rb->transform();
    b->poseVersion = t->version();
    Vector3 p;
    Quaternion q;
    if (!PoseOfTransform(t, p, q)) {
        Log::Error(Format("Rigidbody on '{0}': refused non-finite pose {1} {2}", ObjectName(b->rb), p.ToString(), q.ToString()));
        return;
    }
    const btTransform pose = ToBt(p, q);
    b->body->setWorldTransform(pose);
    // Moving the interpolation pose along keeps Bullet from reading the jump of a kinematic body
    // as speed. The stored velocities are left alone.
    b->body->setInterpolationWorldTransform(pose);
    if (b->inWorld) world_->updateSingleAabb(b->body.get());
}

// ---------------------------------------------------------------- step

void PhysicsScene::Step(float dt) {
    // Written this way round so that NaN is refused together with zero and negative steps.
    if (!(dt > 0)) return;
    Sync();
    for (auto& bp : bodies_) {
        BodySim* b = bp.get();
        if (!b->inWorld) continue;
        btRigidBody* body = b->body.get();
        if (b->kinematic) {
            b->preVelocity = btVector3(0, 0, 0);
            if (b->moveTarget) {
                // The interpolation pose stays: Bullet gives the body the velocity of the sweep.
                b->preVelocity = (b->target.getOrigin() - body->getWorldTransform().getOrigin()) / dt;
                body->setWorldTransform(b->target);
            }
            continue;
        }
        if (b->moveTarget) {
            body->setWorldTransform(b->target);
            // A dynamic body is placed without a sweep: both poses move, and its velocity stays as
            // it was.
            body->setInterpolationWorldTransform(b->target);
        }
        const Rigidbody* rb = b->rb;
        btVector3 v = body->getLinearVelocity();
        btVector3 w = body->getAngularVelocity();
        // Saved before drag and the solver change it, for the relative velocity in contact
        // callbacks.
        b->preVelocity = v;
        // Drag 2 at a step of 0.02 keeps 0.96 of the velocity. Drag 100 would give -1, and the
        // clamp to 0 stops the body instead of reversing it.
        v *= std::max(0.0f, 1 - rb->drag() * dt);
        w *= std::max(0.0f, 1 - rb->angularDrag() * dt);
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
    }
    // Zero substeps tells Bullet to take dt as one single step, with no splitting and no
    // interpolation.
    world_->stepSimulation(dt, 0, dt);
    for (auto& bp : bodies_) {
        BodySim* b = bp.get();
        if (!b->inWorld) continue;
        // A kinematic body without a target is skipped, because its transform is the source of its
        // pose. A target serves for one step only.
        if (!b->kinematic || b->moveTarget) WriteBack(b);
        b->moveTarget = false;
    }
    // Runs after the write-back, so callbacks find the transforms at their new poses.
    contacts_.Update(*dispatcher_);
    syncedFrame_ = -1;  // the next query sees where things went
}

void PhysicsScene::WriteBack(BodySim* b) {
    btRigidBody* body = b->body.get();
    const btTransform& t = body->getWorldTransform();
    const btQuaternion q = t.getRotation();
    if (!Finite(t.getOrigin()) || !Finite(q.x()) || !Finite(q.y()) || !Finite(q.z()) || !Finite(q.w())) {
        Log::Error(Format("Rigidbody on '{0}': the simulation gave a non-finite pose; the body stays where it was",
                          ObjectName(b->rb)));
        // The velocities are cleared too, or the bad values would spoil the next step; the
        // transform still holds the last good pose to return to.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        TeleportBody(b);
        return;
    }
    Transform* tr = b->rb->transform();
    tr->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(q));
    // Marks the transform's new version as the simulation's own, so the next Sync does not take it
    // for an outside move.
    b->poseVersion = tr->version();
}

// ---------------------------------------------------------------- lookups

ColliderSim* PhysicsScene::ChildOf(const BodySim* b, int partId, int index) {
    const auto& ch = b->children;
    if (ch.empty()) return nullptr;
    if (ch.size() == 1) return ch[0];
    // Bullet gives part -1 together with the child's index when the hit child is a plain shape.
    if (partId == -1 && index >= 0 && size_t(index) < ch.size()) return ch[size_t(index)];
    // A triangle of a mesh child: Bullet reports the triangle, not the child.
    for (ColliderSim* cs : ch) {
        if (cs->scaled.kind == ColliderShape::Kind::Mesh && !cs->scaled.convex) return cs;
    }
    // The first child is a fallback, so a body with children always gets an answer.
    return ch[0];
}

// Needs a collider that has been placed, either as a child with a valid index or with an object of
// its own. It reads Bullet's pose, not the transform's.
btTransform PhysicsScene::ShapeWorldPose(const ColliderSim* cs) const {
    if (cs->inBody) return cs->body->body->getWorldTransform() * cs->body->compound->getChildTransform(cs->childIndex);
    return cs->own->getWorldTransform();
}

// Gives the linear velocity from before the step, without the part due to spin; an object without
// a live body counts as standing still.
btVector3 PhysicsScene::PreVelocity(const SimObject* s) const {
    const BodySim* b = BodyOf(s);
    return b ? b->preVelocity : btVector3(0, 0, 0);
}

}  // namespace plat::phys
