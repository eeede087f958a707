#include "ai/AI_Target.h"

#include <algorithm>

#include "flight/Enemy.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

using namespace plat;

void AI_Target::Register(TypeRegistry& types) {
    plat::Register<AI_Target>(types, [](TypeBuilder<AI_Target>& t) {
        t.Field("target", &AI_Target::target);
        t.Field("prediction", &AI_Target::prediction);
    });
}

void AI_Target::set_Target(GameObject* t) {
    if (t == target.get()) return;
    target = t;
    Refresh();
}

void AI_Target::Refresh() {
    GameObject* t = target.get();
    if (!t) {
        radius = 0;
        targetTransform = {};
        entity = {};
        return;
    }
    targetTransform = t->transform();
    predictedPosition = t->transform()->position();
    entity = t->GetComponent<Enemy>();
    if (entity && entity->radius != 0) {
        radius = entity->radius;
    } else if (auto* c = t->GetComponent<Collider>()) {
        radius = c->bounds().size().magnitude() / 2;
    } else {
        radius = 0;
    }
}
