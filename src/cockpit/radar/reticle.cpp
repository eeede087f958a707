/*
 * Casts a ray from the viewer's position and puts the reticle where it hits, turned towards the
 * viewer and sized for that distance. Start captures the transforms, the collision mask and the
 * original scale that Update builds on. The ray starts at CameraFacing whichever source supplies
 * its direction, and without that object the reticle is left alone.
 */
#include "cockpit/radar/reticle.h"

#include <cmath>

#include "core/MyUtils.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Physics.h"

using namespace plat;

void reticle::Start() {
    thisTransform = transform();
    parentTransform = thisTransform->parent();
    originalScale = thisTransform->localScale();
    if (CameraFacing) cameraFacingTransform = CameraFacing->transform();
    collideMask = MyUtils::GetCollideMask(gameObject()->layer());
    if (const WeaponSystem* ws = GetComponentInParent<WeaponSystem>()) {
        // The first hard point stands for all the guns; if it is missing, aiming with the guns
        // falls back to the parent's rotation.
        if (!ws->hardPoint1.empty() && ws->hardPoint1.front())
            weaponMount = ws->hardPoint1.front()->transform();
    }
}

void reticle::Update() {
    if (!changeDistance || !cameraFacingTransform) return;
    const Transform& facing = *cameraFacingTransform;
    const Vector3 origin = facing.position();
    Quaternion aim = parentTransform ? parentTransform->rotation() : Quaternion::identity();
    // The camera wins when both rotate flags are set.
    if (rotateWithCamera) {
        aim = facing.rotation();
    } else if (rotateWithGuns && weaponMount) {
        aim = weaponMount->rotation();
    }
    const Vector3 dir = aim * Vector3::forward();
    RaycastHit hit;
    float distance = maxDistance;
    // A hit at 40 is pushed out to 100, and a miss leaves 999. Trigger volumes don't stop the ray.
    if (Physics::Raycast(origin, dir, hit, maxDistance, collideMask, QueryTriggerInteraction::Ignore))
        distance = std::max(hit.distance, minDistance);
    thisTransform->set_position(origin + dir * distance);
    thisTransform->LookAt(origin, facing.up());
    // LookAt points the forward axis at the viewer; the half turn makes it point away.
    thisTransform->Rotate(Vector3{0, 180, 0});
    // Close up the apparent size would shrink faster than the distance; keep it from vanishing.
    const float scaled = distance < 10 ? distance * (1 + 5 * std::exp(-distance)) : distance;
    // Scaling from the stored original keeps the factor from compounding between updates.
    thisTransform->set_localScale(originalScale * scaled);
}

void reticle::Register(plat::TypeRegistry& types) {
    plat::Register<reticle>(types, [](TypeBuilder<reticle>& t) {
        t.Field("CameraFacing", &reticle::CameraFacing);
        t.Field("changeDistance", &reticle::changeDistance);
        t.Field("rotateWithCamera", &reticle::rotateWithCamera);
        t.Field("rotateWithGuns", &reticle::rotateWithGuns);
    });
}
