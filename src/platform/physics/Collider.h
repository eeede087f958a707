#pragma once
// Base of the shapes that take part in physics: contacts, triggers and scene queries.
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace plat {

class CollisionMesh;
class Rigidbody;

namespace phys {
struct ColliderSim;
class PhysicsScene;
}  // namespace phys

// The shape a collider describes, in its object's frame before scaling.
struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule, Mesh };
    Kind kind = Kind::Sphere;
    Vector3 center;
    float radius = 0.5f;     // sphere, capsule
    Vector3 size{1, 1, 1};   // box
    float height = 2;        // capsule, end to end
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
};

// Setters of the shapes return false, with a logged error, when they refuse a value.
class Collider : public Component {
public:
    ~Collider() override;

    // Triggers report overlaps (OnTrigger*) instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool trigger);

    // The rigid body on this object or its nearest ancestor that has one; nullptr when static.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the shape, from its fields and the transform as they are now.
    Bounds bounds() const;
    // The point of the collider nearest to position; position itself when it lies inside.
    // Mesh colliders are hollow unless convex.
    Vector3 ClosestPoint(const Vector3& position) const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // --- used by the physics facility ---
    phys::ColliderSim* sim_ = nullptr;
    phys::PhysicsScene* scene_ = nullptr;

protected:
    // Subclasses call this whenever a field that shapes the collider changes.
    void ShapeChanged();
    // Logs a refused value: "<Type> on '<object>': <what>".
    void Refuse(const char* what) const;
    // Shape setters: store the value and reshape, or refuse it (logged) and keep the old one.
    bool SetFiniteVector(Vector3& field, const Vector3& value, const char* name);
    bool SetLength(float& field, float value, const char* name);

private:
    bool isTrigger_ = false;
};

}  // namespace plat
