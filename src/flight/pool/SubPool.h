/*
 * Hands out components of type T, each on its own scene object, and takes them back for reuse
 * instead of destroying them. RegisterObject opens a list for a template and starts a coroutine
 * that fills it; Spawn takes an inactive instance from that list or makes a new one when none is
 * free. Recycle parks an instance at once or books a record for later, and those records come due
 * only while the owner keeps calling Cleanup. The object's own active flag is the mark of being in
 * use, so there is no separate free list.
 */
#pragma once
// A typed pool of components of one kind (the projectiles), owned and driven by the object pool.
#include <map>
#include <string>
#include <vector>

#include "flight/pool/BasicPool.h"
#include "core/CachedRandom.h"
#include "flight/pool/DelayedRecycle.h"
#include "flight/pool/PoolObjects.h"
#include "platform/engine/Essentials.h"

template <class T>
class SubPool {
public:
    struct TemplateList {
        // Read once at registration and put back on each reuse, since an instance may have been
        // rescaled while it was out.
        plat::Vector3 localScale{1, 1, 1};
        std::vector<plat::Ref<T>> instances;  // a slot reads null once its object is gone
    };

    SubPool(plat::Component* aParent, int aDefaultToCreate)
        : parent(aParent), defaultToCreate(aDefaultToCreate) {
        basicPool.Populate(200);
        // Room for 200 pending records before the vector has to grow.
        delayedRecycles.reserve(200);
    }

    // A template already registered keeps its first count.
    void RegisterObject(const plat::TemplateRef& templ, int create) {
        if (templ.empty() || allObjects.count(templ.name)) return;
        // The list exists from here on, still empty, so Spawn can use it before the coroutine has
        // made anything.
        TemplateList& list = allObjects[templ.name];
        list.localScale = ReadPoolTemplate(templ.name).localScale;
        // A negative count means the default and 0 makes none ahead. Without a parent nothing is
        // made ahead and Spawn fills the list on demand.
        if (parent) parent->StartCoroutine(PreCreate(templ.name, create < 0 ? defaultToCreate : create));
    }

    T* Spawn(const plat::TemplateRef& templ, bool callOnSpawn = true) {
        T* found = nullptr;
        auto it = allObjects.find(templ.name);
        if (it == allObjects.end()) {
            plat::Log::Warning(templ.name + " is being spawned without having been registered with the pool");
            RegisterObject(templ, -1);
            it = allObjects.find(templ.name);
            // RegisterObject refuses an empty name, so the list can still be absent here.
            if (it == allObjects.end()) return nullptr;
            found = InstantiateInto(templ.name, it->second, true);
        } else {
            TemplateList& list = it->second;
            const int n = int(list.instances.size());
            // Resume where the last search ended, then wrap round to the start.
            found = Search(templ.name, list, nextToCheck, n);
            if (!found) {
                // nextToCheck serves the lists of all templates and may lie past the end of this
                // one. With 3 instances and nextToCheck 5 the first search covers nothing; clamped
                // to 3, the second covers slots 0 to 2.
                nextToCheck = std::min(nextToCheck, n);
                found = Search(templ.name, list, 0, nextToCheck);
            }
            if (!found) {
                // The new instance is appended and already in use, so the next search starts from
                // the front.
                nextToCheck = 0;
                found = InstantiateInto(templ.name, list, true);
            }
        }
        if (found && callOnSpawn) SendPoolMessage(found->gameObject(), "OnSpawned");
        return found;
    }

    // Placed before "OnSpawned", so receivers see the final pose.
    T* Spawn(const plat::TemplateRef& templ, const plat::Vector3& position, const plat::Quaternion& rotation,
             bool callOnSpawn = true) {
        T* p = Spawn(templ, false);
        if (!p) return nullptr;
        p->transform()->SetPositionAndRotation(position, rotation);
        if (callOnSpawn) SendPoolMessage(p->gameObject(), "OnSpawned");
        return p;
    }

    // Placed, then parented under the given component's transform; always told "OnSpawned".
    T* Spawn(const plat::TemplateRef& templ, const plat::Vector3& position, const plat::Quaternion& rotation,
             plat::Component* myParent) {
        T* p = Spawn(templ, false);
        if (!p) return nullptr;
        p->transform()->SetPositionAndRotation(position, rotation);
        if (myParent) p->transform()->SetParent(myParent->transform(), true);
        SendPoolMessage(p->gameObject(), "OnSpawned");
        return p;
    }

    // A bool picks this overload and a float the delayed one; an int or a double would be
    // ambiguous. The flag only affects the warnings.
    void Recycle(plat::Ref<T> item, bool fromDelayedRecycle = false) {
        RecycleNow(item, fromDelayedRecycle, false);
    }

    // Several pending records for one object may coexist; the first due one wins.
    void Recycle(plat::Ref<T> item, float delay) {
        Book(delayedRecycles, basicPool, epochs, item, plat::Time::time + double(delay));
    }

    // Nothing in this class calls it, so the owner must. Due records reach RecycleNow with booked
    // set, which skips the search for a matching record.
    void Cleanup() {
        PerformDelayedRecycles(delayedRecycles, basicPool, epochs, cleanupCounter,
                               [this](const plat::Ref<T>& go) { RecycleNow(go, true, true); });
    }

    int PendingDelayedRecycles() const {
        int n = 0;
        for (auto* r : delayedRecycles) n += IsPending(*r, epochs) ? 1 : 0;
        return n;
    }

    // Walks by index and re-reads the size, because an "OnDespawned" handler may spawn and make
    // the vector reallocate. Instances already parked stay as they are but lose their pending
    // records.
    void RecycleAll() {
        for (auto& kv : allObjects) {
            auto& instances = kv.second.instances;
            for (size_t i = 0; i < instances.size(); ++i) {
                if (instances[i]) Recycle(instances[i], false);
            }
        }
    }

    std::map<std::string, TemplateList, std::less<>> allObjects;
    std::vector<DelayedRecycle<T>*> delayedRecycles;
    BasicPool<DelayedRecycle<T>> basicPool;
    plat::Component* parent = nullptr;
    int defaultToCreate = 100;
    int nextToCheck = 0;
    int cleanupCounter = 0;
    // A recycle bumps the object's epoch, which ends the records booked before it. Without that, a
    // beam booked for 0.1 s, recycled early and spawned again would be taken away by its old
    // record.
    RecycleEpochs epochs;

private:
    // `booked`: called for a record that is known to be pending.
    void RecycleNow(const plat::Ref<T>& item, bool fromDelayedRecycle, bool booked) {
        T* c = item.get();
        if (!c) {
            if (item.expired()) {
                // Marks every record whose object is gone, not just those of this item.
                for (auto* r : delayedRecycles) {
                    if (r->go.expired()) r->obsolete = true;
                }
                plat::Log::Warning(MissingText(fromDelayedRecycle));
            } else {
                plat::Log::Warning(NullText(fromDelayedRecycle));
            }
            return;
        }
        // Must come before Bump, after which the object's records no longer count as pending.
        if (fromDelayedRecycle && !booked && !HasPending(c))
            plat::Log::Warning("A delayed recycle found no record of " + c->gameObject()->name());
        // Cancels every pending delayed recycle of the object in this sub-pool.
        epochs.Bump(*c);
        plat::Transform* home = parent ? parent->transform() : nullptr;
        if (!ParkPooled(c->gameObject(), home)) plat::Log::Warning(MissingText(fromDelayedRecycle));
    }

    bool HasPending(const T* c) const {
        for (auto* r : delayedRecycles) {
            if (r->go.get() == c && IsPending(*r, epochs)) return true;
        }
        return false;
    }

    static std::string MissingText(bool delayed) {
        return std::string("Missing reference when recycling an object (delayed = ") +
               (delayed ? "True" : "False") + ")";
    }
    static std::string NullText(bool delayed) {
        return std::string("Null reference when recycling an object (delayed = ") +
               (delayed ? "True" : "False") + ")";
    }

    // Looks for an inactive instance from slot "from" up to but not including "to", and leaves
    // nextToCheck just after the one it takes. Slots of destroyed objects stay in the list and are
    // passed over with a warning.
    T* Search(const std::string& name, TemplateList& list, int from, int to) {
        for (int i = from; i < to && i < int(list.instances.size()); ++i) {
            plat::Ref<T>& slot = list.instances[size_t(i)];
            if (slot.expired()) {
                plat::Log::Warning("Missing reference to " + name + " " + std::to_string(i));
                continue;
            }
            T* c = slot.get();
            // Whatever deactivates an instance makes it free for reuse, even when it did not come
            // back through Recycle.
            if (!c || c->gameObject()->activeSelf()) continue;
            PreparePooled(c->gameObject(), list.localScale);
            nextToCheck = i + 1;
            return c;
        }
        return nullptr;
    }

    T* InstantiateInto(const std::string& name, TemplateList& list, bool active) {
        plat::GameObject* go = InstantiatePooled(name, parent ? parent->transform() : nullptr, active);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c) {
            plat::Log::Error("Template " + name + " lacks the component its pool hands out");
            // The object is not in the list yet, so nothing here would hand it out or recycle it
            // later.
            plat::Destroy(go);
            return nullptr;
        }
        list.instances.push_back(plat::Ref<T>(c));
        return c;
    }

    // Makes at most one instance a frame, so 100 of them take 100 frames or more. The name is
    // taken by value because the coroutine outlives the call that started it and a reference could
    // dangle.
    plat::Routine PreCreate(std::string name, int create) {
        while (!(CachedRandom::instance && CachedRandom::instance->initialised))
            co_await plat::Wait::NextFrame();
        auto it = allObjects.find(name);
        if (it == allObjects.end()) co_return;
        // Instances already in the list count toward the target; those that Spawn adds later do
        // not.
        int made = int(it->second.instances.size());
        while (made < create) {
            co_await plat::Wait::NextFrame();
            if (!InstantiateInto(name, it->second, false)) co_return;
            ++made;
        }
    }
};
