/*
 * Walks the spawn points once on waking, either in one go or through a coroutine. Both routes end
 * in SpawnAt, which skips an empty point and does nothing without a template.
 */
#include "flight/pickups/ItemSpawner.h"

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ItemSpawner::Register(TypeRegistry& types) {
    plat::Register<ItemSpawner>(types, [](TypeBuilder<ItemSpawner>& t) {
        t.Field("template", &ItemSpawner::templ);
        t.Field("spawn", &ItemSpawner::spawn);
        t.Field("immediate", &ItemSpawner::immediate);
        t.Field("spawnPoints", &ItemSpawner::spawnPoints);
    });
}

void ItemSpawner::Awake() {
    if (!spawn) return;
    if (!immediate) {
        StartCoroutine(SpawnOverFrames());
        return;
    }
    for (auto& p : spawnPoints) SpawnAt(p.get());
}

void ItemSpawner::SpawnAt(GameObject* point) {
    if (!point || !templ) return;
    Transform* t = point->transform();
    if (GameObject* go = plat::Instantiate(templ, t->position(), t->rotation())) go->transform()->SetParent(t, true);
}

Routine ItemSpawner::SpawnOverFrames() {
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        // The wait comes before the first point too, and an empty point still costs its frame.
        co_await Wait::NextFrame();
        SpawnAt(spawnPoints[i].get());
    }
}
