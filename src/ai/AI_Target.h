#pragma once
// An AI ship's or turret's current target. Only the target, its radius and the projectile speed
// that weapon fitting sets so far; the aim point and its prediction come with AI targeting.
#include "platform/engine/Engine.h"

class Enemy;

class AI_Target : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_Target)

    float projectileSpeed = 1;  // the fitted primary's, for the intercept prediction
    float prediction = 0;
    plat::Vector3 predictedPosition;
    float radius = 0;  // the target's: its Enemy radius, else half its collider's bounds

    plat::GameObject* Target() const { return target.get(); }
    // Refreshes the target data only when the object changes.
    void set_Target(plat::GameObject* t);
    plat::Transform* TargetTransform() const { return targetTransform.get(); }
    Enemy* Entity() const { return entity.get(); }

private:
    void Refresh();
    plat::Ref<plat::GameObject> target;
    plat::Ref<plat::Transform> targetTransform;
    plat::Ref<Enemy> entity;
};
