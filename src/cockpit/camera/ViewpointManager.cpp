/*
 * Switches the player between viewpoints by activating one holder's object and deactivating the
 * others. Requests enter through the static SetViewpointLocation, which goes to Set when a manager
 * exists and otherwise waits in startLocation for Start. Holders add and remove themselves through
 * OnAddHolder and OnRemoveHolder. The difference between requested, what was last asked for, and
 * current, what was last reached, is what lets a late holder complete an earlier request.
 */
#include "cockpit/camera/ViewpointManager.h"

#include <algorithm>

#include "cockpit/pointer/AssignEventSystemRay.h"
#include "cockpit/camera/ViewpointHolder.h"
#include "flight/damage/DetachChildrenOnDestroy.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

using namespace plat;

void Viewpoint::Manager::Register(plat::TypeRegistry& types) {
    plat::Register<Viewpoint::Manager>(types, [](TypeBuilder<Viewpoint::Manager>& t) {
        t.Field("gazePointer", &Viewpoint::Manager::gazePointer);
    });
}

namespace {
// Indexes the name table by value, which works because the locations run from 0 without gaps in
// the order of their names: Spectator is 2 and picks the third name.
std::string NameOf(Viewpoint::Location l) {
    return std::string(EnumNamesOf(l)[size_t(l)]);
}
}  // namespace

namespace Viewpoint {

void Manager::SetViewpointLocation(Location loc) {
    if (Manager* m = instance)
        m->Set(loc);
    else
        startLocation = loc;
}

Location Manager::GetViewpointLocation() {
    if (Manager* m = instance) return m->current;
    return startLocation;
}

void Manager::Awake() {
    instance = this;
}

void Manager::Start() {
    // Picks up holders whose own callbacks ran before instance was set; those already registered
    // ignore the call.
    for (Holder* h : FindObjectsOfType<Holder>()) h->Register();
    const Location start = startLocation;
    if (start != Location::None && start != current) SetViewpointLocation(start);
    // None marks the waiting request as used, so a later manager in this world does not repeat it.
    startLocation = Location::None;
}

void Manager::OnDestroy() {
    // The holders that registered, not a search of every object: a holder unregisters itself
    // when it is switched off or goes, so the list holds no stale ones.
    const std::vector<Holder*> registered = registeredHolders;
    // Walks a copy because each Unregister erases from registeredHolders through OnRemoveHolder.
    // It must also run before instance is cleared, since Unregister does nothing without a
    // manager.
    for (Holder* h : registered) h->Unregister();
    // Another manager may have taken the slot in its Awake, and its entry must stay.
    if (instance == this) instance = nullptr;
}

void Manager::OnAddHolder(Holder* h) {
    if (std::find(registeredHolders.begin(), registeredHolders.end(), h) == registeredHolders.end())
        registeredHolders.push_back(h);
    // A holder of the wanted kind that registers late is taken up at once.
    if (current != requested && h->location == requested) Set(requested);
}

// Leaves requested alone on purpose of recovery: if the Pilot holder goes, current becomes Unknown
// while requested stays Pilot, so a Pilot holder that registers later is activated by OnAddHolder.
void Manager::OnRemoveHolder(Holder* h) {
    std::erase(registeredHolders, h);
    if (h->location == current) current = Location::Unknown;
}

void Manager::Set(Location loc) {
    requested = loc;
    Holder* candidate = nullptr;
    for (Holder* h : FindObjectsOfType<Holder>(true)) {
        GameObject* vp = h->viewpoint.get();
        if (!vp) {
            Log::Warning(Format("No viewpoint on holder for {0} on {1}", NameOf(h->location),
                                h->transform()->root()->gameObject()->name()));
        } else if (h->location == loc && h->registered) {
            candidate = h;  // a later match replaces an earlier one
        } else if (vp->activeSelf()) {
            // The ray is released while its viewpoint is still active, before the object goes off.
            if (auto* ray = h->GetComponentInChildren<AssignEventSystemRay>(true)) ray->UnassignRay();
            vp->SetActive(false);
        }
        if (h == currentHolder.get()) currentHolder = nullptr;
    }
    if (candidate) {
        // Set before the activation below, so a holder that registers during it finds current
        // equal to requested and does not start Set again.
        current = loc;
        currentHolder = candidate;
        candidate->viewpoint->SetActive(true);
        if (Transform* g = gazePointer.get()) {
            g->SetParent(candidate->viewpoint->transform(), false);
            // Destroying the holder then frees the pointer instead of taking it along.
            if (auto* detach = candidate->GetComponent<DetachChildrenOnDestroy>())
                detach->MarkForDetach(g->gameObject());
        }
        if (auto* ray = candidate->GetComponentInChildren<AssignEventSystemRay>(true)) ray->AssignRay();
        // Raised last, so listeners find the viewpoint active, the pointer attached and the ray
        // assigned.
        OnHolderChanged.Raise(candidate);
    }
    // No holder fitted. Going from Pilot to an absent Spectator, for example, leaves current at
    // Pilot and requested at Spectator, and the next Spectator holder to register completes the
    // move. The pointer is unparented so that it does not stay under a viewpoint that was switched
    // off.
    if (current != loc) {
        Log::Warning(Format("Could not move viewpoint to {0}", NameOf(loc)));
        if (Transform* g = gazePointer.get()) g->SetParent(nullptr, true);
    }
}

}  // namespace Viewpoint
