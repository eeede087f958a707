/*
 * Holds a rigid body's settings and motion and, while sim_ is set, works on the Bullet body behind
 * it. OnEnable adds the component to its world's scene; OnDisable and the destructor take it out.
 * Velocities are read from the live body when there is one and from stored copies otherwise, so
 * they survive being disabled. Forces and torques act only on a simulated, non-kinematic body and
 * are dropped otherwise. Non-finite input is logged and refused before it can reach Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/physics/detail/SetterField.h"

namespace plat {

using phys::Finite;
using phys::FromBt;
using phys::ToBt;

Rigidbody::~Rigidbody() {
    // Covers a component destroyed while still in a scene, which would otherwise keep a pointer to
    // it.
    if (scene_) scene_->RemoveBody(this, false);
}

void Rigidbody::OnEnable() {
    // Without an object or a world there is no scene to join, and the component simply keeps its
    // stored values.
    if (GameObject* go = gameObject(); go && go->world())
        go->world()->System<PhysicsWorld>().scene().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (!scene_) return;
    // Keep the motion for when it comes back.
    velocity_ = velocity();
    // Both velocities must be read before RemoveBody, while the live body can still supply them.
    angularVelocity_ = angularVelocity();
    scene_->RemoveBody(this, true);
}

// Always returns false, so that a setter can log and fail in one statement.
bool Rigidbody::Refuse(const char* what, const Vector3& v) const {
    Log::Error(Format("Rigidbody on '{0}': refused non-finite {1} {2}",
                      gameObject() ? gameObject()->name() : std::string(), what, v.ToString()));
    return false;
}

void Rigidbody::Changed() {
    // Outside a scene there is nobody to tell; the new value just stays in its field.
    if (scene_) scene_->BodyChanged(this);
}

bool Rigidbody::set_mass(float mass) {
    // Zero is refused as well as negatives, because impulses are divided by mass_.
    if (!std::isfinite(mass) || !(mass > 0)) {
        Log::Error(Format("Rigidbody on '{0}': refused mass {1}; it must be above 0",
                          gameObject() ? gameObject()->name() : std::string(), mass));
        return false;
    }
    mass_ = mass;
    Changed();
    return true;
}

bool Rigidbody::set_drag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        Log::Error(Format("Rigidbody on '{0}': refused drag {1}",
                          gameObject() ? gameObject()->name() : std::string(), drag));
        return false;
    }
    drag_ = drag;
    return true;
}

bool Rigidbody::set_angularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        Log::Error(Format("Rigidbody on '{0}': refused angular drag {1}",
                          gameObject() ? gameObject()->name() : std::string(), drag));
        return false;
    }
    angularDrag_ = drag;
    return true;
}

void Rigidbody::set_useGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::set_isKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::set_detectCollisions(bool detect) {
    if (detect == detectCollisions_) return;
    detectCollisions_ = detect;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    return sim_ ? FromBt(sim_->body->getLinearVelocity()) : velocity_;
}

bool Rigidbody::set_velocity(const Vector3& v) {
    if (!Finite(v)) return Refuse("velocity", v);
    // The copy is stored even while a live body exists, though velocity() then reads the body.
    velocity_ = v;
    if (sim_) sim_->body->setLinearVelocity(ToBt(v));
    return true;
}

Vector3 Rigidbody::angularVelocity() const {
    return sim_ ? FromBt(sim_->body->getAngularVelocity()) : angularVelocity_;
}

bool Rigidbody::set_angularVelocity(const Vector3& w) {
    if (!Finite(w)) return Refuse("angular velocity", w);
    angularVelocity_ = w;
    if (sim_) sim_->body->setAngularVelocity(ToBt(w));
    return true;
}

Vector3 Rigidbody::position() const {
    // The body's own pose is used only when it is in the world and no move is waiting; otherwise
    // the transform answers.
    if (sim_ && sim_->inWorld && !sim_->moveTarget)
        return FromBt(sim_->body->getWorldTransform().getOrigin());
    return transform()->position();
}

void Rigidbody::set_position(const Vector3& p) {
    if (!Finite(p)) {
        Refuse("position", p);
        return;
    }
    transform()->set_position(p);  // the next sync moves the body
}

Quaternion Rigidbody::rotation() const {
    if (sim_ && sim_->inWorld && !sim_->moveTarget)
        return FromBt(sim_->body->getWorldTransform().getRotation());
    return transform()->rotation();
}

void Rigidbody::set_rotation(const Quaternion& q) {
    if (!Finite(q)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': refused non-finite rotation " +
                   q.ToString());
        return;
    }
    transform()->set_rotation(q);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p)) {
        Refuse("position", p);
        return;
    }
    // With no body to carry out the move, it takes effect on the transform at once.
    if (!sim_) {
        transform()->set_position(p);
        return;
    }
    // The first move request fills the target with the whole current pose, so moving only the
    // position keeps the rotation. Later requests change just their own part, which lets
    // MovePosition and MoveRotation be combined in either order.
    if (!sim_->moveTarget) {
        sim_->target = ToBt(transform()->position(), transform()->rotation());
        sim_->moveTarget = true;
    }
    sim_->target.setOrigin(ToBt(p));
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!Finite(q)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': refused non-finite rotation " +
                   q.ToString());
        return;
    }
    if (!sim_) {
        transform()->set_rotation(q);
        return;
    }
    // Same seeding as in MovePosition: a position already requested is kept, and without one the
    // current position is used.
    if (!sim_->moveTarget) {
        sim_->target = ToBt(transform()->position(), transform()->rotation());
        sim_->moveTarget = true;
    }
    sim_->target.setRotation(ToBt(q.normalized()));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Refuse("force", force);
        return;
    }
    // The input check comes first, so a bad force is logged even when it would have been ignored
    // here.
    if (!sim_ || isKinematic_) return;
    btRigidBody* body = sim_->body.get();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration
            // of 3 on a mass of 2 is applied as a force of 6.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            // Changes the velocity directly instead of waiting for the step: an impulse of 10 on a
            // mass of 2 adds 5.
            body->setLinearVelocity(body->getLinearVelocity() + f / mass_);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f);
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the vector from the object's axes to world axes; the finite check is left to AddForce.
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Refuse("torque", torque);
        return;
    }
    if (!sim_ || isKinematic_) return;
    btRigidBody* body = sim_->body.get();
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: I = R diag(local) R^T.
            const btMatrix3x3& r = body->getWorldTransform().getBasis();
            // Read from the right: turn t into body axes, scale each axis by its inertia, turn
            // back to world axes. For an unrotated body with local inertia (1,2,4), t = (0,3,0)
            // gives a torque of (0,6,0), which Bullet's division by inertia brings back to 3.
            body->applyTorque(r * (body->getLocalInertia() * (r.transpose() * t)));
            break;
        }
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Inertia plays no part in this mode, so t is added to the angular velocity as it
            // stands.
            body->setAngularVelocity(body->getAngularVelocity() + t);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Finite(force) || !Finite(position)) {
        // Logs one vector only: the force if it is non-finite, otherwise the position.
        Refuse("force or position", Finite(force) ? position : force);
        return;
    }
    if (!sim_ || isKinematic_) return;
    btRigidBody* body = sim_->body.get();
    // Bullet expects the point as an offset from the centre of mass, not as a world position.
    const btVector3 rel = ToBt(position - worldCenterOfMass());
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Acceleration:
            // Becomes an ordinary force once scaled by mass, so it shares the next case.
            f *= mass_;
            [[fallthrough]];
        case ForceMode::Force:
            body->applyForce(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Becomes an impulse in the same way: a change of 3 on a mass of 2 makes f 6, and the
            // division below restores 3 for the linear part.
            f *= mass_;
            [[fallthrough]];
        case ForceMode::Impulse:
            body->setLinearVelocity(body->getLinearVelocity() + f / mass_);
            // The turning part uses the full impulse: an offset of (1,0,0) with f = (0,0,6) gives
            // (0,-6,0). A push through the centre of mass has a zero offset and adds no spin.
            body->applyTorqueImpulse(rel.cross(f));
            break;
    }
}

void Rigidbody::Register(TypeRegistry& types) {
    // Fields are applied through the public setters, so values from data meet the same checks as
    // values set in code.
    plat::Register<Rigidbody>(types, [](TypeBuilder<Rigidbody>& t) {
        phys::SetterField<float>(t, "mass", &Rigidbody::set_mass);
        phys::SetterField<float>(t, "drag", &Rigidbody::set_drag);
        phys::SetterField<float>(t, "angularDrag", &Rigidbody::set_angularDrag);
        phys::SetterField<bool>(t, "useGravity", &Rigidbody::set_useGravity);
        phys::SetterField<bool>(t, "isKinematic", &Rigidbody::set_isKinematic);
        phys::SetterField<bool>(t, "detectCollisions", &Rigidbody::set_detectCollisions);
        phys::SetterField<Vector3>(t, "velocity", &Rigidbody::set_velocity);
        phys::SetterField<Vector3>(t, "angularVelocity", &Rigidbody::set_angularVelocity);
    });
}

}  // namespace plat
