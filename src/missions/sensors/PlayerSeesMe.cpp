/*
 * Polls four times a second whether the player's transform has an unblocked line to this object,
 * and raises playerSees with the sensor's id when it has. Start prepares the squared range, the
 * scaled points and the layer mask before it launches Watch, which calls Check. Check tests the
 * range first, so the linecasts in Seen, up to seven a look, are spent only on a near player.
 */
#include "missions/sensors/PlayerSeesMe.h"

#include "core/GameEvents.h"
#include "flight/PlayerSingleton.h"
#include "missions/Missions.h"
#include "platform/engine/World.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void PlayerSeesMe::Register(plat::TypeRegistry& types) {
    plat::Register<PlayerSeesMe>(types, [](plat::TypeBuilder<PlayerSeesMe>& t) {
        t.Field("id", &PlayerSeesMe::id);
        t.Field("once", &PlayerSeesMe::once);
        t.Field("maxDistance", &PlayerSeesMe::maxDistance);
        t.Field("radius", &PlayerSeesMe::radius);
        t.Field("ignore", &PlayerSeesMe::ignore);
    });
}

void PlayerSeesMe::Start() {
    maxDistanceSquared = maxDistance * maxDistance;
    // The points are scaled in place, so running this twice would apply radius twice.
    for (plat::Vector3& p : testPoints) p = p * radius;
    const int layer = plat::Layers::NameToLayer("BigMass");
    // A missing layer gives an empty mask; shifting by a negative index would be undefined.
    mask = layer < 0 ? 0 : 1 << layer;
    StartCoroutine(Watch());
}

plat::Routine PlayerSeesMe::Watch() {
    co_await plat::Wait::Seconds(1);
    for (;;) {
        Check();
        co_await plat::Wait::Seconds(0.25);
    }
}

bool PlayerSeesMe::Seen(const plat::Vector3& from) const {
    const plat::Vector3 at = transform()->position();
    for (const plat::Vector3& p : testPoints) {
        plat::RaycastHit hit;
        if (!plat::Physics::Linecast(from, at + p, hit, mask, plat::QueryTriggerInteraction::Ignore))
            return true;
        plat::Collider* c = hit.collider.get();
        if (!c) return true;
        plat::Transform* root = c->transform()->root();
        for (const auto& ig : ignore) {
            // Comparing roots lets a hit on one part match an ignore entry that names another part
            // of the same hierarchy.
            if (plat::GameObject* g = ig.get(); g && g->transform()->root() == root) return true;
        }
    }
    return false;
}

bool PlayerSeesMe::Check() {
    plat::Transform* player = PlayerSingleton::playerTransform.get().get();
    Missions* r = Missions::instance;
    if (!player || !r) return false;
    if (once && triggered) {
        plat::Destroy(gameObject());
        return false;
    }
    const plat::Vector3 from = player->position();
    // Both sides are squared, so the default range of 1000 compares against 1000000; exactly 1000
    // away is already out of range.
    if ((transform()->position() - from).sqrMagnitude() >= maxDistanceSquared || !Seen(from)) return false;
    GameEvents::Get().playerSees.Raise(id);
    triggered = true;
    if (once) plat::Destroy(gameObject());
    return true;
}
