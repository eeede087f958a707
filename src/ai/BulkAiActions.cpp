/*
 * Walks the subject list once at Start and enables the chosen kinds of component on each ship.
 */
#include "ai/BulkAiActions.h"

#include "ai/AI_Firing.h"
#include "ai/AI_PickTarget.h"
#include "ai/AI_Steering.h"
#include "platform/animation/Animator.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {
template <class T>
void EnableOn(GameObject* o, bool want) {
    // A false flag leaves the component as it stands; nothing here ever disables one. A ship
    // without the component is passed over too.
    if (!want) return;
    if (auto* c = o->GetComponent<T>()) c->set_enabled(true);
}
}  // namespace

void BulkAiActions::Start() {
    for (auto& s : subjects) {
        // An entry left unset or whose ship is gone is skipped, and the rest of the list is still
        // handled.
        if (!s) continue;
        EnableOn<AI_PickTarget>(s.get(), enableTargetPicker);
        EnableOn<AI_Firing>(s.get(), enableFiring);
        EnableOn<AI_Steering>(s.get(), enableSteering);
        EnableOn<Animator>(s.get(), enableAnimator);
    }
}

void BulkAiActions::Register(TypeRegistry& types) {
    plat::Register<BulkAiActions>(types, [](TypeBuilder<BulkAiActions>& t) {
        t.Field("subjects", &BulkAiActions::subjects);
        t.Field("enableTargetPicker", &BulkAiActions::enableTargetPicker);
        t.Field("enableFiring", &BulkAiActions::enableFiring);
        t.Field("enableSteering", &BulkAiActions::enableSteering);
        t.Field("enableAnimator", &BulkAiActions::enableAnimator);
    });
}
