#include "ai/AiMarker.h"

#include "flight/Enemy.h"

plat::GameObject* AiMarker::Create(const char* name) {
    plat::GameObject* marker = plat::GameObject::Create(name);
    Enemy* e = marker->AddComponent<Enemy>();
    e->radius = 1;
    e->enemyType = EnemyType::EvadeTarget;
    e->team = Team::Neutral;
    return marker;
}
