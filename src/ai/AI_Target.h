#pragma once
// An AI ship's or turret's current target and, every frame, the point to aim at: the target's
// position moved toward the intercept point of a shot by the ship's own prediction factor.
// Steering, firing, turrets and mounts aim at that point; mission scripts set targets here.
#include <array>

#include "platform/engine/Essentials.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

class Enemy;

class AI_Target : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_Target)

    float projectileSpeed = 1;  // the fitted primary's, for the intercept prediction
    float prediction = 0;       // 0 the target itself, 1 the intercept point, between: a blend
    plat::Vector3 predictedPosition;
    float radius = 0;  // the target's: its Enemy radius, else half its collider's bounds

    plat::GameObject* Target() const { return target.get(); }
    // Refreshes the target data only when the object changes.
    void set_Target(plat::GameObject* t);
    plat::Transform* TargetTransform() const { return targetTransform.get(); }
    Enemy* Entity() const { return entity.get(); }

    // From the target's centre to its surface along the line from this point.
    float DistanceToTargetSurface(const plat::Vector3& from);

    // First-order intercept of a shot at pSpeed fired from sPos at a target moving from
    // tLastPos to tPos in dt seconds; the target itself when there is none.
    static plat::Vector3 Predict(const plat::Vector3& sPos, const plat::Vector3& tPos,
                                 const plat::Vector3& tLastPos, float dt, float pSpeed);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void FollowFittedPrimary();
    plat::Subscription fittedSub;
    plat::Ref<plat::GameObject> target;
    plat::Ref<plat::Transform> targetTransform;
    plat::Ref<Enemy> entity;
    plat::Transform* thisTransform = nullptr;
    plat::Vector3 targetLastPosition;
    std::array<plat::RaycastHit, 16> rayHits{};
};
