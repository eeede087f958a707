/*
 * Turns the weapon mounts and the gun reticule toward the gaze, limited to a cone around this
 * object's forward axis. Start collects the mounts once, or removes the component when it does not
 * apply here; Update then gives the mounts and the reticule one shared rotation.
 */
#include "cockpit/pointer/GazeAiming.h"

#include "cockpit/radar/reticle.h"
#include "core/Config.h"
#include "core/GameMode.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/net/NetView.h"

using namespace plat;

void GazeAiming::Start() {
    const NetView* view = GetComponentInParent<NetView>();
    // A ship without a NetView counts as the local player's, even in multiplayer.
    if (!Config::gazeAiming || (GameMode::inMultiplayer && view && !view->isMine())) {
        Destroy(this);
        return;
    }
    aimRadians = aimDegrees * Mathf::Deg2Rad;
    if (const WeaponSystem* ws = GetComponent<WeaponSystem>()) {
        for (const auto* set : {&ws->hardPoint1, &ws->hardPoint2})
            for (const auto& mount : *set)
                if (mount) weaponMounts.push_back(mount->transform());
    }
    if (reticule) {
        // Past the edge of the cone the gaze and the guns point apart, so the reticule is tied to
        // the guns.
        reticule->rotateWithCamera = false;
        reticule->rotateWithGuns = true;
    }
    if (forwardReticule) forwardReticule->gameObject()->SetActive(true);
    if (gaze) gazeTransform = gaze->transform();
}

void GazeAiming::Update() {
    if (!reticule || !gazeTransform) return;
    const Transform* own = transform();
    // With a 30 degree limit, a gaze 20 degrees off the nose is matched exactly and one at 50
    // degrees stops at 30.
    const Vector3 aim = Vector3::RotateTowards(own->forward(), gazeTransform->forward(), aimRadians, 0);
    const Quaternion look = Quaternion::LookRotation(aim, own->up());
    for (auto& mount : weaponMounts)
        if (mount) mount->set_rotation(look);
    reticule->transform()->set_rotation(look);
}

void GazeAiming::Register(plat::TypeRegistry& types) {
    plat::Register<GazeAiming>(types, [](TypeBuilder<GazeAiming>& t) {
        t.Field("aimDegrees", &GazeAiming::aimDegrees);
        t.Field("gaze", &GazeAiming::gaze);
        t.Field("reticule", &GazeAiming::reticule);
        t.Field("forwardReticule", &GazeAiming::forwardReticule);
    });
}
