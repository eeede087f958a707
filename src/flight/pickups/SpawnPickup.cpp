/*
 * Runs a repeating timer that replaces the pickup on show: a tick checks ownership, removes the
 * last pickup, tests the limit, then picks a place and makes the next one. Start settles by game
 * mode whether the spawner stays and whether it uses the pool. Removal goes through
 * Pickup::Remove, which works out for itself how the object has to be disposed of.
 */
#include "flight/pickups/SpawnPickup.h"

#include "core/CachedRandom.h"
#include "core/GameMode.h"
#include "core/MyUtils.h"
#include "flight/pool/Pool.h"
#include "flight/pickups/Pickup.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/physics/Physics.h"

using namespace plat;

void SpawnPickup::Register(TypeRegistry& types) {
    plat::Register<SpawnPickup>(types, [](TypeBuilder<SpawnPickup>& t) {
        t.Field("pickups", &SpawnPickup::pickups);
        t.Field("delayBeforeFirstSpawn", &SpawnPickup::delayBeforeFirstSpawn);
        t.Field("delayBetweenSpawns", &SpawnPickup::delayBetweenSpawns);
        t.Field("radius", &SpawnPickup::radius);
        t.Field("maxSpawns", &SpawnPickup::maxSpawns);
        t.Field("inMultiplayer", &SpawnPickup::inMultiplayer);
        t.Field("inSingleplayer", &SpawnPickup::inSingleplayer);
        t.Bind("SpawnNewPickup", &SpawnPickup::SpawnNewPickup);
    });
}

void SpawnPickup::Start() {
    const bool active = GameMode::inMultiplayer ? inMultiplayer : inSingleplayer;
    if (pickups.empty() || !active) {
        plat::Destroy(gameObject());
        return;
    }
    // One of each is enough: the one out goes back before the next is taken.
    pooled = !GameMode::inMultiplayer && Pool::Instance;
    if (pooled)
        for (const TemplateRef& t : pickups) Pool::Instance->RegisterObject(t, 1);
    InvokeRepeating("SpawnNewPickup", delayBeforeFirstSpawn, delayBetweenSpawns);
}

void SpawnPickup::RemoveSpawned() {
    for (auto& p : spawnedPickup) {
        if (p) Pickup::Remove(p->gameObject());
    }
    spawnedPickup.clear();
}

GameObject* SpawnPickup::Make(const TemplateRef& which, const Vector3& at) {
    if (pooled && Pool::Instance) return Pool::Instance->Spawn(which, at, Quaternion::identity());
    return NetClient::InstantiateRoomObject(which.name, at, Quaternion::identity());
}

Vector3 SpawnPickup::PickPosition() const {
    const Vector3 centre = transform()->position();
    CachedRandom* random = CachedRandom::instance;
    // Without the cached random tables the offset is zero, so the candidates all fall on the
    // centre.
    auto next = [&] { return centre + (random ? random->onSpheres.GetNext() : Vector3::zero()) * radius; };
    for (int i = 0; i < safeSpawnTries; ++i) {
        const Vector3 at = next();
        // Trigger colliders count as obstacles here, so a spot overlapping another pickup's
        // trigger is rejected as well.
        if (!Physics::CheckSphere(at, powerupRadius, Physics::AllLayers, QueryTriggerInteraction::Collide)) return at;
    }
    return next();
}

void SpawnPickup::SpawnNewPickup() {
    NetView* view = GetComponent<NetView>();
    if (!view || !view->isMine()) return;
    RemoveSpawned();
    // Tested after the removal, so the tick that hits the limit still clears the last pickup. With
    // maxSpawns 2 the counter passes at 0, 1 and 2, and the fourth tick removes the third pickup
    // without replacing it.
    if (maxSpawns > 0 && spawnCounter > maxSpawns) return;
    // Counted before the object is made, so a failed spawn also uses up a turn.
    ++spawnCounter;
    const TemplateRef which = MyUtils::RandomInArray(pickups);
    GameObject* go = Make(which, PickPosition());
    if (!go) return;
    if (Pickup* p = go->GetComponent<Pickup>()) spawnedPickup.push_back(p);
}

void SpawnPickup::OnDestroy() {
    if (!World::CurrentOrNull() || !NetClient::isMasterClient()) return;
    RemoveSpawned();
}
