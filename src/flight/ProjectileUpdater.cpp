/*
 * Runs DoUpdate on the live projectiles from one list. While a pass is running, Add and Remove
 * queue their work in toAdd and toRemove, so the list being walked neither grows nor shifts;
 * Update applies both queues afterwards.
 */
#include "flight/ProjectileUpdater.h"

#include <algorithm>

#include "flight/Projectile.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ProjectileUpdater::Register(TypeRegistry& types) {
    plat::Register<ProjectileUpdater>(types);
}

void ProjectileUpdater::Awake() {
    if (instance && instance.get() != this) {
        // A second updater destroys itself and leaves the slot to the first.
        plat::Destroy(this);
        return;
    }
    instance = this;
    projectiles.reserve(200);
    toAdd.reserve(100);
    toRemove.reserve(100);
}

void ProjectileUpdater::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ProjectileUpdater::Add(Projectile* p) {
    (doingUpdate ? toAdd : projectiles).push_back(p);
}

void ProjectileUpdater::Remove(Projectile* p) {
    if (doingUpdate) {
        toRemove.push_back(p);
        return;
    }
    auto it = std::find(projectiles.begin(), projectiles.end(), p);
    if (it != projectiles.end()) projectiles.erase(it);
}

bool ProjectileUpdater::Contains(const Projectile* p) const {
    // During a pass this ignores the queues: a new projectile is not found yet, and a removed one
    // still is.
    return std::find(projectiles.begin(), projectiles.end(), p) != projectiles.end();
}

void ProjectileUpdater::Update() {
    doingUpdate = true;
    const size_t n = projectiles.size();
    for (size_t i = 0; i < n; ++i) {
        Projectile* p = projectiles[i];
        // One recycled earlier in this pass waits in toRemove; it must not move or hit again.
        if (p->live()) p->DoUpdate();
    }
    doingUpdate = false;
    // Additions go in before removals, so a projectile added and removed within one pass is found
    // and dropped rather than left behind.
    projectiles.insert(projectiles.end(), toAdd.begin(), toAdd.end());
    toAdd.clear();
    for (Projectile* p : toRemove) {
        auto it = std::find(projectiles.begin(), projectiles.end(), p);
        if (it != projectiles.end()) projectiles.erase(it);
    }
    toRemove.clear();
}
