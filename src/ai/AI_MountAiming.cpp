/*
 * Turns each primary hardpoint toward the predicted position within a small limit, then adds a
 * random error shared by all guns. Start records the rest rotations, and each step of ProcessAI
 * builds the new rotation from those rather than from the current one, so neither swivel nor error
 * accumulates.
 */
#include "ai/AI_MountAiming.h"

#include "ai/AI_Target.h"
#include "core/CachedRandom.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

using namespace plat;

void AI_MountAiming::Start() {
    AI_Process::Start();
    target = Ref<AI_Target>(GetComponent<AI_Target>());
    // An empty hardpoint still gets an entry, so index i means the same mount in both lists.
    if (weaponSystem)
        for (auto& hp : weaponSystem->hardPoint1)
            restRotations.push_back(hp ? hp->transform()->localRotation() : Quaternion::identity());
}

void AI_MountAiming::ProcessAI() {
    if (!target || !weaponSystem) return;
    if (Time::time - lastRefreshTime > double(inaccuracyRefresh)) {
        lastRefreshTime = Time::time;
        const Vector2 p =
            CachedRandom::instance ? CachedRandom::instance->circles.GetNext() : Random::insideUnitCircle();
        // The point lies within the unit circle, so the combined tilt setting stays within
        // maxInaccuracyDegrees.
        inaccuracy = p * maxInaccuracyDegrees;
    }
    if (!target->Target()) return;
    const Quaternion wobble = Quaternion::Euler(inaccuracy.x, inaccuracy.y, 0);
    const auto& hps = weaponSystem->hardPoint1;
    // Hardpoints added after Start have no recorded rest rotation and are left alone.
    for (size_t i = 0; i < hps.size() && i < restRotations.size(); ++i) {
        if (!hps[i]) continue;
        Transform* hp = hps[i]->transform();
        // Worked out in the mount's rest frame (its parent's rotation times its rest rotation),
        // so a gun on a rotated or nested mount swivels about its own axis.
        const Quaternion parent = hp->parent() ? hp->parent()->rotation() : Quaternion::identity();
        const Quaternion toRest = Quaternion::Inverse(parent * restRotations[i]);
        const Vector3 v = toRest * (target->predictedPosition - hp->position());
        // An aim point exactly on the mount gives no direction, so the gun keeps its rotation.
        if (v.sqrMagnitude() == 0) continue;
        // The shortest swivel: no roll about the barrel spends the gimbal's few degrees.
        const Quaternion look = Quaternion::FromToRotation(Vector3::forward(), v.normalized());
        // With the aim 10 degrees off rest and a limit of 1, the gun swivels 1 degree. The wobble
        // comes after the limit, so it can carry the gun slightly past it.
        hp->set_localRotation(restRotations[i] *
                              Quaternion::RotateTowards(Quaternion::identity(), look, maxGimbalDegrees) *
                              wobble);
    }
}

void AI_MountAiming::Register(TypeRegistry& types) {
    plat::Register<AI_MountAiming>(types, [](TypeBuilder<AI_MountAiming>& t) {
        t.Field("maxGimbalDegrees", &AI_MountAiming::maxGimbalDegrees);
        t.Field("maxInaccuracyDegrees", &AI_MountAiming::maxInaccuracyDegrees);
        t.Field("inaccuracyRefresh", &AI_MountAiming::inaccuracyRefresh);
        t.Field("weaponSystem", &AI_MountAiming::weaponSystem);
    });
}
