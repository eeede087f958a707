#include "flight/ActivateAndOrphan.h"

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

void ActivateAndOrphan::Register(plat::TypeRegistry& types) {
    plat::Register<ActivateAndOrphan>(types, [](plat::TypeBuilder<ActivateAndOrphan>& t) {
        t.Bind("DoIt", &ActivateAndOrphan::DoIt);
    });
}

void ActivateAndOrphan::DoIt() {
    plat::Transform* self = transform();
    std::vector<plat::Transform*> children;
    for (int i = 0; i < self->childCount(); ++i) children.push_back(self->GetChild(i));
    for (plat::Transform* c : children) c->gameObject()->SetActive(true);
    // A child's waking may already have moved it elsewhere; only those still here are let go.
    for (plat::Transform* c : children)
        if (c->parent() == self) c->SetParent(nullptr, true);
}
