/*
 * Each update looks for the listed object nearest to the ship and hands its transform to the
 * steering, which is left to do the rolling.
 */
#include "ai/manoeuvres/AI_RollBellyTowardsNearest.h"

#include "ai/AI_Steering.h"
#include "core/MyUtils.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AI_RollBellyTowardsNearest::Start() {
    steering = Ref<AI_Steering>(GetComponent<AI_Steering>());
    // Removes this component, not the ship.
    if (!steering) Destroy(this);
}

void AI_RollBellyTowardsNearest::Update() {
    if (!steering) return;
    GameObject* nearest =
        MyUtils::GetNearest(std::span<const Ref<GameObject>>(targets), transform()->position());
    // With nothing found the reference is cleared, not left on the last object.
    steering->rollBellyTowards = nearest ? Ref<Transform>(nearest->transform()) : Ref<Transform>();
}

void AI_RollBellyTowardsNearest::Register(TypeRegistry& types) {
    plat::Register<AI_RollBellyTowardsNearest>(types, [](TypeBuilder<AI_RollBellyTowardsNearest>& t) {
        t.Field("targets", &AI_RollBellyTowardsNearest::targets);
    });
}
