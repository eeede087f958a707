/*
 * Keeps a list of instances per template name and serves Spawn from the lowest free slot, building
 * a new instance when none is free and the caller allows it. Recycle parks the object under the
 * pool and marks its slot free; a delayed recycle is booked as a record that Update performs once
 * game time reaches it. A recycle count per object voids bookings older than its latest recycle.
 * Scene-listed templates that carry a Projectile go to the sub-pool, which Awake builds before it
 * reads the list.
 */
#include "flight/pool/Pool.h"

#include <bit>

#include "core/CachedRandom.h"
#include "flight/pool/PoolObjects.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {
std::string FlagText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void Pool::Awake() {
    // A second pool removes itself before it builds a sub-pool or subscribes to scene loads.
    // Update and OnDestroy compare Instance with this, so the duplicate does no work and leaves
    // the first pool registered.
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    projectilePool = std::make_unique<SubPool<Projectile>>(this, defaultProjectilesToCreate);
    basicPool.Populate(400);
    delayedRecycles.reserve(400);
    for (size_t i = 0; i < templates.size(); ++i) {
        // countForTemplate may be shorter than templates; the entries beyond its end get -1, the
        // default count.
        const int count = i < countForTemplate.size() ? countForTemplate[i] : -1;
        if (ReadPoolTemplate(templates[i].name).carriesProjectile) {
            projectilePool->RegisterObject(templates[i], count);
        } else {
            RegisterObject(templates[i], count);
        }
    }
    DontDestroyOnLoad(gameObject());
    sceneLoadedToken = SceneManager::sceneLoaded().Add([this](Scene*) { OnSceneLoaded(); });
}

void Pool::OnDestroy() {
    // Set first, so that parked instances dying along with the pool are not reported by
    // WasDestroyed as lost.
    destroyingPool = true;
    sceneLoadedToken.Reset();
    if (Instance == this) Instance = nullptr;
}

void Pool::RegisterObject(const TemplateRef& templ, int create) {
    if (templ.empty()) {
        Log::Warning("Registering an empty template with the pool");
        return;
    }
    // The first registration wins: a later call asking for more instances does not raise the
    // number.
    if (allObjects.count(templ.name)) return;
    TemplateList& list = allObjects[templ.name];
    list.localScale = ReadPoolTemplate(templ.name).localScale;
    StartCoroutine(PreCreate(templ.name, create < 0 ? defaultToCreate : create));
}

// The name is taken by value because the coroutine outlives the call that started it.
Routine Pool::PreCreate(std::string name, int create) {
    // Pooled objects may draw from the cached tables when they first wake.
    while (!(CachedRandom::instance && CachedRandom::instance->initialised)) co_await Wait::NextFrame();
    auto it = allObjects.find(name);
    if (it == allObjects.end()) co_return;
    // Instances that Spawn made on demand during the wait count towards the target: with create at
    // 10 and 3 already present, 7 more follow, one per frame.
    int made = int(it->second.instances.size());
    while (made < create) {
        co_await Wait::NextFrame();
        if (!InstantiateInto(name, it->second, false)) co_return;
        ++made;
    }
}

GameObject* Pool::InstantiateInto(const std::string& name, TemplateList& list, bool active) {
    GameObject* go = InstantiatePooled(name, transform(), active);
    if (go) {
        list.instances.push_back(Ref<GameObject>(go));
        // Both parts stay valid: map nodes do not move when other templates are registered, and a
        // lost instance leaves its slot in place, so indices do not shift.
        slotOf[go] = {&list, uint32_t(list.instances.size() - 1)};
        if (!active) MarkFree(list, list.instances.size() - 1);
    }
    return go;
}

// Sets the slot's bit and the summary bit of its word. Slot 4500 is bit 20 of freeBits[70], as 70
// * 64 = 4480, and word 70 is bit 6 of freeWords[1]. Marking a slot that is already free changes
// nothing.
void Pool::MarkFree(TemplateList& list, size_t slot) {
    const size_t word = slot / 64;
    if (list.freeBits.size() <= word) list.freeBits.resize(word + 1, 0);
    if (list.freeWords.size() <= word / 64) list.freeWords.resize(word / 64 + 1, 0);
    list.freeBits[word] |= uint64_t(1) << (slot % 64);
    list.freeWords[word / 64] |= uint64_t(1) << (word % 64);
}

// Finds the first non-empty summary word, then the lowest word and bit under it, and clears that
// bit. The summary bit goes only when its word becomes empty; a stale one would lead to
// countr_zero of 0, which gives 64 and so a wrong slot. Returns size_t(-1) when nothing is free.
size_t Pool::TakeLowestFree(TemplateList& list) {
    for (size_t s = 0; s < list.freeWords.size(); ++s) {
        if (!list.freeWords[s]) continue;
        const size_t word = s * 64 + size_t(std::countr_zero(list.freeWords[s]));
        const size_t slot = word * 64 + size_t(std::countr_zero(list.freeBits[word]));
        list.freeBits[word] &= list.freeBits[word] - 1;
        if (!list.freeBits[word]) list.freeWords[s] &= ~(uint64_t(1) << (word % 64));
        return slot;
    }
    return size_t(-1);
}

// The lowest slot the pool parked, without a scan. Only when none is left does the search scan
// from the first slot, which also finds instances switched off by other means.
GameObject* Pool::TakeFree(const TemplateRef& templ, TemplateList& list) {
    // A free bit is a hint: the instance may have been destroyed or switched on by other code
    // since. Taking the bit clears it, so an unusable slot is passed once here and not offered
    // again until it is parked.
    for (size_t i = TakeLowestFree(list); i != size_t(-1); i = TakeLowestFree(list)) {
        Ref<GameObject>& slot = list.instances[i];
        if (slot.expired()) {
            Log::Warning("Missing reference to " + templ.name + " " + std::to_string(i));
            continue;
        }
        GameObject* go = slot.get();
        if (go && !go->activeSelf()) return go;
    }
    for (size_t i = 0; i < list.instances.size(); ++i) {
        Ref<GameObject>& slot = list.instances[i];
        if (slot.expired()) {
            Log::Warning("Missing reference to " + templ.name + " " + std::to_string(i));
            continue;
        }
        GameObject* go = slot.get();
        if (go && !go->activeSelf()) return go;
    }
    return nullptr;
}

GameObject* Pool::Spawn(const TemplateRef& templ, bool callOnSpawn, bool instantiateIfNeeded) {
    GameObject* found = nullptr;
    auto it = allObjects.find(templ.name);
    if (it != allObjects.end()) {
        TemplateList& list = it->second;
        if (GameObject* go = TakeFree(templ, list)) {
            PreparePooled(go, list.localScale);
            found = go;
        }
        if (!found) {
            if (!instantiateIfNeeded) return nullptr;
            Log::Warning("Not enough " + templ.name +
                         " in pool so instantiating one. In pool: " + std::to_string(list.instances.size()));
            found = InstantiateInto(templ.name, list, true);
        }
    } else {
        Log::Warning(templ.name + " is being spawned without having been registered with the pool");
        if (!instantiateIfNeeded) return nullptr;
        RegisterObject(templ, -1);
        // Looked up again because RegisterObject refuses an empty template and then adds no list.
        it = allObjects.find(templ.name);
        if (it == allObjects.end()) return nullptr;
        found = InstantiateInto(templ.name, it->second, true);
    }
    if (found && callOnSpawn) SendPoolMessage(found, "OnSpawned");
    return found;
}

GameObject* Pool::Spawn(const TemplateRef& templ, const Vector3& position, const Quaternion& rotation,
                        bool callOnSpawn, bool instantiateIfNeeded) {
    // OnSpawned is held back until the pose is set, so its handlers see the final position and not
    // the origin.
    GameObject* go = Spawn(templ, false, instantiateIfNeeded);
    if (!go) return nullptr;
    go->transform()->SetPositionAndRotation(position, rotation);
    if (callOnSpawn) SendPoolMessage(go, "OnSpawned");
    return go;
}

void Pool::Recycle(Ref<GameObject> object, bool fromDelayedRecycle) {
    RecycleNow(object, fromDelayedRecycle, false);
}

// `booked` tells that Cleanup is performing a record. That record is already marked spent by then,
// so looking for a pending one would give a false warning.
void Pool::RecycleNow(const Ref<GameObject>& object, bool fromDelayedRecycle, bool booked) {
    GameObject* go = object.get();
    if (!go) {
        if (object.expired()) {
            // Records of destroyed objects can never be performed.
            for (auto* r : delayedRecycles) {
                if (r->go.expired()) r->obsolete = true;
            }
            Log::Warning("Missing reference when recycling an object (delayed = " +
                         FlagText(fromDelayedRecycle) + ")");
        } else {
            Log::Warning(
                "Null reference when recycling an object (delayed = " + FlagText(fromDelayedRecycle) + ")");
        }
        return;
    }
    if (fromDelayedRecycle && !booked && !HasPending(go))
        Log::Warning("A delayed recycle found no record of " + go->name());
    // A recycle now cancels every pending delayed recycle of the object in this pool.
    epochs.Bump(*go);
    if (!ParkPooled(go, transform())) {
        Log::Warning("Missing reference when recycling an object (delayed = " + FlagText(fromDelayedRecycle) +
                     ")");
        return;
    }
    // The keys are raw addresses, which a new object can reuse after an instance has died
    // unreported, so the slot is asked whether it still holds this object. An object the pool did
    // not make is parked but gets no free bit.
    auto at = slotOf.find(go);
    if (at != slotOf.end() && at->second.first->instances[at->second.second].get() == go)
        MarkFree(*at->second.first, at->second.second);
}

bool Pool::HasPending(const GameObject* go) const {
    for (auto* r : delayedRecycles) {
        if (r->go.get() == go && IsPending(*r, epochs)) return true;
    }
    return false;
}

int Pool::PendingDelayedRecycles() const {
    int n = 0;
    for (auto* r : delayedRecycles) n += IsPending(*r, epochs) ? 1 : 0;
    return n;
}

// Stamps the booking with the object's current recycle count. Booked at count 3, it lapses if any
// recycle raises the count to 4 first, so it cannot take back an object that has since been handed
// out again. Of two bookings for one object, the first performed cancels the other.
void Pool::Recycle(Ref<GameObject> object, float delay) {
    Book(delayedRecycles, basicPool, epochs, object, Time::time + double(delay));
}

void Pool::Recycle(Ref<Projectile> projectile, bool fromDelayedRecycle) {
    if (projectilePool) projectilePool->Recycle(projectile, fromDelayedRecycle);
}

void Pool::WasDestroyed(GameObject* object) {
    if (destroyingPool || !object) return;
    Log::Warning(object->name() + " was destroyed instead of recycled");
    for (auto& kv : allObjects) {
        for (auto& slot : kv.second.instances) {
            if (slot.get() == object) {
                // Cleared and not erased, since erasing would shift the later slots away from the
                // indices held in slotOf and the free bits.
                slot = nullptr;
                slotOf.erase(object);
                return;
            }
        }
    }
}

void Pool::Update() {
    if (Instance != this || !projectilePool) return;
    Cleanup();
    projectilePool->Cleanup();
}

void Pool::Cleanup() {
    PerformDelayedRecycles(delayedRecycles, basicPool, epochs, cleanupCounter,
                           [this](const Ref<GameObject>& go) { RecycleNow(go, true, true); });
}

// Pooled objects survive a scene load, so those still in use are taken back here. Parked ones pass
// through too, which voids their bookings and sets their free bits again without a second
// OnDespawned.
void Pool::OnSceneLoaded() {
    if (Instance != this) return;
    for (auto& kv : allObjects) {
        auto& instances = kv.second.instances;
        for (size_t i = 0; i < instances.size(); ++i) {
            // The bool picks the immediate overload; 0.0f would book a delayed recycle instead.
            if (instances[i]) Recycle(instances[i], false);
        }
    }
    if (projectilePool) projectilePool->RecycleAll();
}

void Pool::Register(plat::TypeRegistry& types) {
    plat::Register<Pool>(types, [](TypeBuilder<Pool>& t) {
        t.Field("templates", &Pool::templates);
        t.Field("countForTemplate", &Pool::countForTemplate);
        t.Field("defaultToCreate", &Pool::defaultToCreate);
        t.Field("defaultProjectilesToCreate", &Pool::defaultProjectilesToCreate);
    });
}
