/*
 * Publishes the manager in a per-world slot from Awake until OnDestroy, and turns a reported
 * impact into an error log line.
 */
#include "flight/ImpactManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ImpactManager::Register(plat::TypeRegistry& types) {
    plat::Register<ImpactManager>(types);
}

void ImpactManager::Awake() {
    instance = this;
}

void ImpactManager::OnDestroy() {
    // Another manager may have taken the slot in its own Awake; its pointer must survive this
    // one's destruction.
    if (instance == this) instance = nullptr;
}

void ImpactManager::OnImpact(Surface primary, Transform* other, Vector3 point, Vector3 normal) {
    Log::ErrorFormat("ImpactManager.OnImpact({0}, {1}, {2}, {3}): impact effects are not built yet",
                     EnumNamesOf(primary)[size_t(primary)], other ? other->gameObject()->name() : "none",
                     point.ToString(), normal.ToString());
}
