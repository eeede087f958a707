/*
 * Places a warp objective's mark in space, keeps it at a fixed offset from the ship and passes
 * that offset to the warp drive. Awake finds the drive and has to run before SetSpecificPosition,
 * which gives up without it. A place set before Start is kept; otherwise Start picks a random
 * direction. From then on objective changes switch the mark on or off, and Follow moves it along
 * with the ship.
 */
#include "missions/navcomp/WarpRadarBlip.h"

#include "core/CachedRandom.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/Objective.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

void WarpRadarBlip::Register(plat::TypeRegistry& types) {
    plat::Register<WarpRadarBlip>(types);
}

void WarpRadarBlip::Awake() {
    radarTracked::Awake();
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    warpDrive = ship ? ship->GetComponentInChildren<WarpDrive>(true) : nullptr;
}

void WarpRadarBlip::SetSpecificPosition(const std::string& directionObjectName) {
    WarpDrive* drive = warpDrive.get();
    if (!drive) {
        plat::Log::ErrorFormat("No warp drive ref, so can't move warp blip for '{0}' relative to player",
                               directionObjectName);
        return;
    }
    plat::GameObject* target = plat::GameObject::Find(directionObjectName);
    if (!target) {
        plat::Log::ErrorFormat("Could not find '{0}' in scene so can't set it as a warp target",
                               directionObjectName);
        return;
    }
    transform()->set_position(target->transform()->position());
    // The offset keeps its real length here and is not scaled to the 20000 units used for random
    // placement.
    offsetFromPlayer = transform()->position() - drive->transform()->position();
    // An objective already in progress may not change state again soon, so the drive is told of
    // the new place at once. Otherwise OnObjectiveChanged passes it on when the objective starts.
    if (objective && objective->State() == Objective::OState::InProgress)
        drive->SetDestination(offsetFromPlayer);
}

void WarpRadarBlip::Start() {
    WarpDrive* drive = warpDrive.get();
    if (offsetFromPlayer.sqrMagnitude() == 0) {
        // A blip made as its stage starts comes before the table's fill.
        CachedRandom* cr = CachedRandom::Filled();
        plat::Vector3 dir = cr ? cr->onSpheres.GetNext() : plat::Random::onUnitSphere();
        // A zero vector has no direction to normalize, so forward stands in. With the drive at
        // (100, 0, 0), that puts the blip at (100, 0, 20000).
        if (dir.sqrMagnitude() == 0) dir = {0, 0, 1};
        offsetFromPlayer = dir.normalized() * distance;
        transform()->set_position((drive ? drive->transform()->position() : plat::Vector3{}) +
                                  offsetFromPlayer);
    }
    if (objective)
        stateChanged = objective->OnStateChanged.Add([this](Objective* o) { OnObjectiveChanged(o); });
    // Applies the state the objective already has, since the subscription reports only later
    // changes. Without an objective this hides the blip.
    OnObjectiveChanged(objective);
    StartCoroutine(Follow());
}

void WarpRadarBlip::OnObjectiveChanged(Objective* o) {
    if (!o || o->State() != Objective::OState::InProgress) {
        set_VisibleOnRadar(false);
        return;
    }
    if (WarpDrive* drive = warpDrive.get()) drive->SetDestination(offsetFromPlayer);
    set_VisibleOnRadar(true);
}

// Moves the blip once a second, so it can trail the ship by up to that long. The offset is read
// anew on each pass, which lets a later SetSpecificPosition take effect.
plat::Routine WarpRadarBlip::Follow() {
    for (;;) {
        co_await plat::Wait::Seconds(1);
        if (WarpDrive* drive = warpDrive.get())
            transform()->set_position(drive->transform()->position() + offsetFromPlayer);
    }
}
