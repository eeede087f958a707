#include "ai/AI_PickTarget.h"

#include <stdexcept>
#include <string>

#include "ai/AI_Target.h"
#include "core/CachedRandom.h"
#include "flight/Enemy.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

using namespace plat;

bool AI_PickTarget::IsOnOpposingTeam(Team own, const Enemy& e) {
    switch (own) {
        case Team::Player:
        case Team::Friend:
            return e.team == Team::Enemy;
        case Team::Enemy:
            return e.team == Team::Player || e.team == Team::Friend;
        case Team::OtherPlayer:
            return true;  // bots fight everything
        default:
            // No side to fight: the picking ends here and whatever target a script gave the ship
            // stays (it is logged by the routine that runs the pick).
            throw std::logic_error("AI_PickTarget: the side rule for team " + std::to_string(int(own)) +
                                   " is not implemented");
    }
}

void AI_PickTarget::Start() {
    target = Ref<AI_Target>(GetComponent<AI_Target>());
    self = Ref<Enemy>(GetComponent<Enemy>());
    if (self) team = self->team;
    pickPeriod = Random::Range(pickPeriod * 0.75f, pickPeriod * 1.25f);
    StartCoroutine(Picking());
}

void AI_PickTarget::OnDestroy() {
    if (scanTarget) Destroy(scanTarget.get());
}

Routine AI_PickTarget::Picking() {
    co_await Wait::Seconds(Random::Range(0.0f, 1.0f));
    for (;;) {
        if (enabled()) Pick();
        co_await Wait::Seconds(pickPeriod);
    }
}

void AI_PickTarget::Pick() {
    if (!target) return;
    const Vector3 pos = transform()->position();
    Enemy* best = nullptr;
    float bestSqr = 1e10f;
    for (const Ref<Enemy>& r : Enemy::AllEnemies()) {
        Enemy* e = r.get();
        // Markers of other ships' manoeuvres are no one's enemy, not even a bot's; crystal
        // formations are scenery a fighter does not hunt (stray fire may still break them).
        if (!e || e == self.get() || e->enemyType == EnemyType::Torpedo ||
            e->enemyType == EnemyType::EvadeTarget || e->enemyType == EnemyType::VolatileResource)
            continue;
        if (!e->gameObject()->activeInHierarchy()) continue;
        const bool fair = onlyPlayers ? (e->team == Team::Player || e->team == Team::OtherPlayer)
                                      : IsOnOpposingTeam(team, *e);
        if (!fair) continue;
        const float d = (e->transform()->position() - pos).sqrMagnitude();
        if (d < bestSqr) {
            bestSqr = d;
            best = e;
        }
    }
    if (best) {
        target->set_Target(best->gameObject());
        return;
    }
    if (scanForEnemies && CachedRandom::instance && CachedRandom::instance->initialised) {
        if (!scanTarget) scanTarget = Ref<GameObject>(GameObject::Create("Fake Turret Target"));
        const Vector3 u = CachedRandom::instance->onSpheres.GetNext();
        const Vector3 local = Vector3{u.x, 0.25f * u.y + 0.25f, 1} * DISTANCE_FARTHER_THAN_WEAPON_RANGE;
        scanTarget->transform()->set_position(transform()->TransformPoint(local));
        target->set_Target(nullptr);  // a new point is a new target: refresh its data
        target->set_Target(scanTarget.get());
        return;
    }
    target->set_Target(nullptr);
}

void AI_PickTarget::Register(TypeRegistry& types) {
    plat::Register<AI_PickTarget>(types, [](TypeBuilder<AI_PickTarget>& t) {
        t.Field("pickPeriod", &AI_PickTarget::pickPeriod);
        t.Field("scanForEnemies", &AI_PickTarget::scanForEnemies);
        t.Field("onlyPlayers", &AI_PickTarget::onlyPlayers);
    });
}
