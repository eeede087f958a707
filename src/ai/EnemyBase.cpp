/*
 * Publishes the base that woke last as the instance, and passes radar visibility on to the blips
 * beneath it.
 */
#include "ai/EnemyBase.h"

#include "flight/radarTracked.h"
#include "platform/engine/data/TypeRegistry.h"

void EnemyBase::Register(plat::TypeRegistry& types) {
    plat::Register<EnemyBase>(types, [](plat::TypeBuilder<EnemyBase>& t) { t.Bind("ShowOnRadar", &EnemyBase::ShowOnRadar); });
}

void EnemyBase::Awake() { instance = this; }

void EnemyBase::OnDestroy() {
    // A base that woke later has taken the slot and must stay published.
    if (instance == this) instance = nullptr;
}

void EnemyBase::ShowOnRadar(bool show) {
    for (radarTracked* r : GetComponentsInChildren<radarTracked>(true)) r->set_VisibleOnRadar(show);
}
