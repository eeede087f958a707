#include "flight/damage/DetachChildrenOnDestroy.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void DetachChildrenOnDestroy::Register(plat::TypeRegistry& types) {
    plat::Register<DetachChildrenOnDestroy>(types, [](TypeBuilder<DetachChildrenOnDestroy>& t) {
        t.Field("detachAll", &DetachChildrenOnDestroy::detachAll);
    });
}

void DetachChildrenOnDestroy::MarkForDetach(GameObject* go) {
    if (!go) return;
    // A set: marking the same object again changes nothing.
    if (std::none_of(marked.begin(), marked.end(), [go](const Ref<GameObject>& r) { return r.get() == go; }))
        marked.emplace_back(go);
}

void DetachChildrenOnDestroy::OnDestroy() {
    if (detachAll) transform()->DetachChildren();
    // Only what is still below this object: a gaze pointer carried on to another viewpoint since
    // it was marked stays where it is now.
    for (const Ref<GameObject>& r : marked)
        if (GameObject* go = r.get(); go && go->transform()->IsChildOf(transform()))
            go->transform()->SetParent(nullptr, true);
    marked.clear();
}
