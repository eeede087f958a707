#pragma once
// The process-wide object pool: templates are instantiated once, kept inactive under the pool,
// handed out by Spawn and taken back by Recycle, at once or after a delay. Projectiles live in a
// typed sub-pool. Pooled objects are told "OnSpawned" and "OnDespawned".
#include "platform/engine/PerWorld.h"
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flight/pool/BasicPool.h"
#include "flight/pool/DelayedRecycle.h"
#include "flight/pool/SubPool.h"
#include "flight/projectiles/Projectile.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/scene/TemplateRef.h"

class Pool : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Pool)

    struct TemplateList {
        plat::Vector3 localScale{1, 1, 1};
        std::vector<plat::Ref<plat::GameObject>> instances;  // a cleared slot stays, empty
        // Slots parked by the pool, one bit each, with a summary bit per word: the lowest one
        // is found in a couple of steps. Checked again when taken.
        std::vector<uint64_t> freeBits;
        std::vector<uint64_t> freeWords;
    };

    static inline plat::PerWorld<Pool*> Instance{nullptr};

    // Scene-supplied.
    std::vector<plat::TemplateRef> templates;
    std::vector<int> countForTemplate;  // same index as templates; -1 = default
    int defaultToCreate = 10;
    int defaultProjectilesToCreate = 100;

    std::map<std::string, TemplateList, std::less<>> allObjects;
    std::vector<DelayedRecycle<plat::GameObject>*> delayedRecycles;
    BasicPool<DelayedRecycle<plat::GameObject>> basicPool;
    bool destroyingPool = false;
    int cleanupCounter = 0;
    RecycleEpochs epochs;

    // Registers a template and starts pre-creating `create` instances (-1 = defaultToCreate).
    void RegisterObject(const plat::TemplateRef& templ, int create);

    // An active instance, or null when nothing is free and instantiateIfNeeded is false.
    plat::GameObject* Spawn(const plat::TemplateRef& templ, bool callOnSpawn = true,
                            bool instantiateIfNeeded = true);
    plat::GameObject* Spawn(const plat::TemplateRef& templ, const plat::Vector3& position,
                            const plat::Quaternion& rotation, bool callOnSpawn = true,
                            bool instantiateIfNeeded = true);

    // Now; fromDelayedRecycle is true only when the pool performs a due delayed recycle.
    void Recycle(plat::Ref<plat::GameObject> object, bool fromDelayedRecycle = false);
    // After `delay` seconds of game time.
    void Recycle(plat::Ref<plat::GameObject> object, float delay);
    // A projectile, now, through the projectile sub-pool.
    void Recycle(plat::Ref<Projectile> projectile, bool fromDelayedRecycle = false);

    // A pooled object reports that it is being destroyed instead of recycled.
    void WasDestroyed(plat::GameObject* object);

    // One of this pool's instances (of a plain template; projectiles live in their sub-pool).
    bool Holds(const plat::GameObject* object) const { return slotOf.count(object) != 0; }

    SubPool<Projectile>& ProjectilePool() { return *projectilePool; }

    // Delayed recycles still to be performed.
    int PendingDelayedRecycles() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RecycleNow(const plat::Ref<plat::GameObject>& object, bool fromDelayedRecycle, bool booked);
    bool HasPending(const plat::GameObject* go) const;
    void Cleanup();
    void OnSceneLoaded();
    plat::GameObject* InstantiateInto(const std::string& name, TemplateList& list, bool active);
    static void MarkFree(TemplateList& list, size_t slot);
    static size_t TakeLowestFree(TemplateList& list);
    plat::GameObject* TakeFree(const plat::TemplateRef& templ, TemplateList& list);
    plat::Routine PreCreate(std::string name, int create);

    std::unique_ptr<SubPool<Projectile>> projectilePool;
    plat::Subscription sceneLoadedToken;
    // Where each instance sits, so that a recycle can mark its slot free.
    std::unordered_map<const plat::GameObject*, std::pair<TemplateList*, uint32_t>> slotOf;
};
