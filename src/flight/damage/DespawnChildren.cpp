#include "flight/damage/DespawnChildren.h"

#include "flight/damage/Despawner.h"
#include "flight/pool/Pool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void DespawnChildren::Register(TypeRegistry& types) { plat::Register<DespawnChildren>(types); }

void DespawnChildren::OnDestroy() {
    Pool* pool = Pool::Instance;
    if (!pool || !World::CurrentOrNull()) return;
    std::vector<Despawner*> pooled;
    gameObject()->GetComponentsInChildren(pooled, true);
    for (Despawner* d : pooled) {
        GameObject* go = d->gameObject();
        if (go == gameObject()) continue;  // this object itself goes
        pool->Recycle(Ref<GameObject>(go));
        // The pool parks only what is out; one already parked but still hung here is taken too.
        if (go->transform()->IsChildOf(transform())) go->transform()->SetParent(pool->transform(), false);
    }
}
