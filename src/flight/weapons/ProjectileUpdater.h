#pragma once
// Moves every live projectile in one pass per frame. Projectiles added or removed during the
// pass are applied after it, so the pass never sees its list change. Removals are gathered and
// applied together (before the next pass or query), so removing many costs one pass over the list.
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

class Projectile;

class ProjectileUpdater : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ProjectileUpdater)

    static inline plat::PerWorld<ProjectileUpdater*> instance{nullptr};

    void Add(Projectile* p);
    // Removing one that is not listed changes nothing.
    void Remove(Projectile* p);
    size_t Count() const;
    bool Contains(const Projectile* p) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Compact() const;

    mutable std::vector<Projectile*> projectiles, toRemove;
    std::vector<Projectile*> toAdd;
    bool doingUpdate = false;
};
