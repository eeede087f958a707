/*
 * Ties a collider component to the physics scene: enabling adds it, disabling or destroying
 * removes it, and accepted field changes are passed on through ShapeChanged. Geometry queries
 * don't use the scene; they place the shape afresh from the fields and transform at each call.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"

#include <cmath>
#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/physics/detail/ShapeGeometry.h"

namespace plat {
namespace {

struct Placed {
    phys::ScaledShape shape;
    phys::ShapePose pose;
};

Placed PlaceShape(const Collider& c) {
    const Transform* t = c.transform();
    Vector3 center;
    Placed p;
    // ScaleShape has to run first, because it fills in the centre that PoseOf needs.
    p.shape = phys::ScaleShape(c.shape(), t->lossyScale(), center);
    p.pose = phys::PoseOf(t->position(), t->rotation(), center);
    return p;
}

}  // namespace

Collider::~Collider() {
    // Normally gone at OnDisable; a component torn down some other way must not stay behind.
    if (scene_) scene_->RemoveCollider(this, false);
}

void Collider::OnEnable() {
    if (GameObject* go = gameObject(); go && go->world()) go->world()->System<PhysicsWorld>().scene().AddCollider(this);
}

void Collider::OnDisable() {
    if (scene_) scene_->RemoveCollider(this, true);
}

void Collider::set_isTrigger(bool trigger) {
    // An unchanged flag returns early and spares the scene a needless update.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a scene the new value is simply stored; shape() reads the fields when it is next
    // asked.
    if (scene_) scene_->ColliderChanged(this);
}

void Collider::Refuse(const char* what) const {
    Log::Error(Format("{0} on '{1}': {2}", TypeName(), gameObject() ? gameObject()->name() : std::string(), what));
}

bool Collider::SetFiniteVector(Vector3& field, const Vector3& value, const char* name) {
    if (!phys::Finite(value)) {
        Refuse(("refused non-finite " + std::string(name) + " " + value.ToString()).c_str());
        return false;
    }
    field = value;
    ShapeChanged();
    return true;
}

bool Collider::SetLength(float& field, float value, const char* name) {
    // Zero is accepted; negative, infinite and NaN lengths are not.
    if (!std::isfinite(value) || value < 0) {
        Refuse(("refused " + std::string(name) + " " + std::to_string(value)).c_str());
        return false;
    }
    field = value;
    ShapeChanged();
    return true;
}

// Walks from this object up through its parents and returns the first match. A Rigidbody without
// sim_ is passed over, so the search can go on to one further up.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->sim_) return rb;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Placed p = PlaceShape(*this);
    return phys::WorldBounds(p.shape, p.pose);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    const Placed p = PlaceShape(*this);
    // Takes the point into the shape's own frame by undoing the translation, then the rotation.
    // The return line applies them again in the opposite order.
    const Vector3 local = Quaternion::Inverse(p.pose.rotation) * (position - p.pose.position);
    return p.pose.position + p.pose.rotation * phys::ClosestPointLocal(p.shape, local);
}

}  // namespace plat
