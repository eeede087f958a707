#pragma once
// A simulated body: the colliders on its object and below it move with it as one.
#include "platform/engine/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"

namespace plat {

namespace phys {
struct BodySim;
class PhysicsScene;
}  // namespace phys

class Rigidbody : public Component {
public:
    KORVANE_COMPONENT(Rigidbody)
    ~Rigidbody() override;

    float mass() const { return mass_; }
    bool set_mass(float mass);  // positive and finite, else refused
    // Linear and angular drag: each physics step the velocity loses drag x step of itself.
    float drag() const { return drag_; }
    bool set_drag(float drag);
    float angularDrag() const { return angularDrag_; }
    bool set_angularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool use);
    // Kinematic bodies are moved by their transform (or MovePosition) and push dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool kinematic);
    // Off: the body collides with nothing (triggers included); queries still see it.
    bool detectCollisions() const { return detectCollisions_; }
    void set_detectCollisions(bool detect);

    Vector3 velocity() const;
    bool set_velocity(const Vector3& v);  // non-finite values are refused with an error
    // Radians per second, about world axes.
    Vector3 angularVelocity() const;
    bool set_angularVelocity(const Vector3& w);

    // The body's pose; setting it moves the body and its transform at once.
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    // The body turns about its transform's origin.
    Vector3 worldCenterOfMass() const { return position(); }

    // Kinematic bodies sweep to the pose during the next step; dynamic ones are placed there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    // --- used by the physics facility ---
    phys::BodySim* sim_ = nullptr;
    phys::PhysicsScene* scene_ = nullptr;

private:
    bool Refuse(const char* what, const Vector3& v) const;
    void Changed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace plat
