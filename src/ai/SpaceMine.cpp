/*
 * Each frame the mine does one of three things: it explodes, chases its target, or brakes. All
 * movement goes through velocity, which carries over between frames, so a mine that loses its
 * target coasts on while it slows.
 */
#include "ai/SpaceMine.h"

#include "ai/AI_Target.h"
#include "flight/damage/Health.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void SpaceMine::Register(TypeRegistry& types) {
    plat::Register<SpaceMine>(types, [](TypeBuilder<SpaceMine>& t) {
        t.Field("lockOnRange", &SpaceMine::lockOnRange);
        t.Field("explodeRange", &SpaceMine::explodeRange);
        t.Field("acceleration", &SpaceMine::acceleration);
        t.Field("maxSpeed", &SpaceMine::maxSpeed);
        t.Field("minRealSpeed", &SpaceMine::minRealSpeed);
    });
}

void SpaceMine::Start() {
    target = GetComponent<AI_Target>();
}

void SpaceMine::Update() {
    const float dt = Time::deltaTime;
    Transform* t = transform();
    Transform* aim = target ? target->TargetTransform() : nullptr;
    if (aim && target->Target()) {
        const Vector3 to = aim->position() - t->position();
        // The distance is measured to the target's surface: centres 180 apart with a radius of 90
        // leave 90, which is inside the default explodeRange of 100.
        const float d = to.magnitude() - target->radius;
        if (d < explodeRange) {
            if (Health* h = GetComponent<Health>()) h->OnDamage(999999, Team::Enemy, 0);
            // The blast itself belongs to the mine's explosion component, when it has one.
            for (Component* c : gameObject()->GetComponents<Component>()) {
                // Only the first other component that has an Explode method is called.
                if (c != this && c->HasMethod("Explode")) {
                    c->CallMethod("Explode");
                    break;
                }
            }
            // Once disabled, the mine gets no further updates, so it cannot deal its damage or
            // call Explode a second time.
            set_enabled(false);
            return;
        }
        if (d <= lockOnRange) {
            velocity = velocity + to.normalized() * (acceleration * dt);
            // The cap shortens the vector and keeps its direction.
            if (velocity.magnitude() > maxSpeed) velocity = velocity.normalized() * maxSpeed;
            // Per frame, not per second: the mine's speeds are tuned for that.
            t->set_position(t->position() + velocity);
            return;
        }
    }
    // With the defaults, braking from 40 at 10 per second takes about 4 seconds. Below
    // minRealSpeed the velocity is set to zero, since fixed braking steps would otherwise keep
    // swinging it back and forth across zero.
    if (velocity.magnitude() > minRealSpeed) {
        velocity = velocity - velocity.normalized() * (acceleration * dt);
        t->set_position(t->position() + velocity);
    } else {
        velocity = Vector3::zero();
    }
}
