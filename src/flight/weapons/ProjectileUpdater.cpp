#include "flight/weapons/ProjectileUpdater.h"

#include <algorithm>

#include "flight/projectiles/Projectile.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ProjectileUpdater::Register(TypeRegistry& types) {
    plat::Register<ProjectileUpdater>(types);
}

void ProjectileUpdater::Awake() {
    if (instance && instance.get() != this) {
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
    if (doingUpdate) {
        toAdd.push_back(p);
        return;
    }
    // Back before its removal was applied: apply it first, so the new entry stays.
    if (std::find(toRemove.begin(), toRemove.end(), p) != toRemove.end()) Compact();
    projectiles.push_back(p);
}

void ProjectileUpdater::Remove(Projectile* p) {
    // One added during this pass is simply not added.
    if (doingUpdate) {
        if (auto it = std::find(toAdd.begin(), toAdd.end(), p); it != toAdd.end()) {
            toAdd.erase(it);
            return;
        }
    }
    toRemove.push_back(p);
}

void ProjectileUpdater::Compact() const {
    if (toRemove.empty()) return;
    // One ordered pass over the list, however many go: a fight's end removes thousands.
    std::sort(toRemove.begin(), toRemove.end());
    std::erase_if(projectiles,
                  [&](Projectile* p) { return std::binary_search(toRemove.begin(), toRemove.end(), p); });
    toRemove.clear();
}

size_t ProjectileUpdater::Count() const {
    if (!doingUpdate) Compact();
    return projectiles.size();
}

bool ProjectileUpdater::Contains(const Projectile* p) const {
    if (!doingUpdate) Compact();
    return std::find(projectiles.begin(), projectiles.end(), p) != projectiles.end();
}

void ProjectileUpdater::Update() {
    // Removals since the last pass name projectiles that may be gone: never touch them.
    Compact();
    doingUpdate = true;
    const size_t n = projectiles.size();
    for (size_t i = 0; i < n; ++i) {
        Projectile* p = projectiles[i];
        // One recycled earlier in this pass waits in toRemove; it must not move or hit again.
        if (p->live()) p->DoUpdate();
    }
    doingUpdate = false;
    Compact();
    projectiles.insert(projectiles.end(), toAdd.begin(), toAdd.end());
    toAdd.clear();
}
