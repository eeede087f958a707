/*
 * Asks the pool to take the object back after each spawn, and tells the pool when the object is
 * destroyed instead, provided world and pool still exist.
 */
#include "flight/damage/Despawner.h"

#include "flight/pool/Pool.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void Despawner::Register(TypeRegistry& types) {
    plat::Register<Despawner>(types, [](TypeBuilder<Despawner>& t) {
        t.Field("DespawnDelay", &Despawner::DespawnDelay);
        t.Bind("OnSpawned", &Despawner::OnSpawned);
    });
}

void Despawner::OnSpawned() {
    if (Pool::Instance) Pool::Instance->Recycle(Ref<GameObject>(gameObject()), DespawnDelay);
}

void Despawner::OnDestroy() {
    if (World::CurrentOrNull() && Pool::Instance) Pool::Instance->WasDestroyed(gameObject());
}
