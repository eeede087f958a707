/*
 * Keeps one reusable marker entity in a reference that the caller owns: Activate wakes or builds
 * it, Park puts it to sleep, and Prepare builds it early by running both.
 */
#include "ai/AiMarker.h"

#include "flight/Enemy.h"

plat::GameObject* AiMarker::Activate(plat::Ref<plat::GameObject>& marker, const char* name) {
    // A marker queued for destruction still tests as present, so it is replaced by a new one
    // instead of being woken.
    if (marker && !marker->destroyQueued()) {
        marker->SetActive(true);
        return marker.get();
    }
    plat::GameObject* m = plat::GameObject::Create(name);
    Enemy* e = m->AddComponent<Enemy>();
    e->radius = 1;
    e->enemyType = EnemyType::EvadeTarget;
    e->team = Team::Neutral;
    marker = plat::Ref<plat::GameObject>(m);
    return m;
}

void AiMarker::Park(const plat::Ref<plat::GameObject>& marker) {
    if (marker) marker->SetActive(false);
}

void AiMarker::Prepare(plat::Ref<plat::GameObject>& marker, const char* name) {
    if (marker) return;
    Activate(marker, name);
    (void)marker->transform()->position();  // the transform makes its cached world pose on first read
    Park(marker);
}
