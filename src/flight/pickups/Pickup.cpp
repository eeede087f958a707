/*
 * Turns trigger contacts into at most one collection for each time the pickup is put out. A
 * contact must pass the master check, the pickedUp flag and the derived class's OnPickedUp before
 * the event is raised and the object removed. The pool's OnSpawned message clears the flag for the
 * next use.
 */
#include "flight/pickups/Pickup.h"

#include "core/GameEvents.h"
#include "flight/pool/Pool.h"
#include "flight/Enemy.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/physics/Collider.h"

using namespace plat;

void Pickup::Register(TypeRegistry& types) {
    plat::Register<Pickup>(types, [](TypeBuilder<Pickup>& t) { t.Bind("OnSpawned", &Pickup::OnSpawned); });
}

void Pickup::OnSpawned() {
    pickedUp = false;
}

void Pickup::OnTriggerEnter(Collider& other) {
    if (!NetClient::isMasterClient()) {
        Log::InfoFormat("Ignoring {0} trigger collision with {1} as I'm not master", gameObject()->name(), other.name());
        return;
    }
    if (pickedUp) {
        Log::InfoFormat("Ignoring trigger collision between {0} and {1} as it has already been picked up", other.name(),
                        gameObject()->name());
        return;
    }
    Enemy* enemy = other.GetComponentInParent<Enemy>();
    if (!enemy || !OnPickedUp(*enemy)) return;
    // Set before the event and the removal, so a further contact during either is ignored. A
    // refusal returns earlier and leaves the pickup open to others.
    pickedUp = true;
    GameEvents::Get().pickupTaken.Raise(this, enemy);
    Remove(gameObject());
}

void Pickup::Remove(GameObject* pickup) {
    if (!pickup) return;
    if (Pool* pool = Pool::Instance; pool && pool->Holds(pickup)) {
        pool->Recycle(Ref<GameObject>(pickup));
        return;
    }
    NetView* view = pickup->GetComponent<NetView>();
    if (view && view->networked_) {
        NetClient::Destroy(view);
    } else {
        plat::Destroy(pickup);
    }
}
