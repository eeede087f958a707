/*
 * Turns a spawn request into a placed ship. The spawn calls by type all end in the SpawnOneAt that
 * takes a template: it checks the modes, creates the ship, finds a free position, sets rotation,
 * speed and warp, and lastly writes the id. The delayed calls and the hangar launch are coroutines
 * that reach the same path some frames later. Start must have run before a hangar launch, because
 * it finds the doors.
 */
#include "ai/EnemySpawner.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/CachedRandom.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

using namespace plat;

void EnemySpawner::Register(TypeRegistry& types) {
    plat::Register<EnemySpawner>(types, [](TypeBuilder<EnemySpawner>& t) {
        t.Field("id", &EnemySpawner::id);
        t.Field("drone", &EnemySpawner::drone);
        t.Field("lightFighter", &EnemySpawner::lightFighter);
        t.Field("heavyFighter", &EnemySpawner::heavyFighter);
        t.Field("quickFighter", &EnemySpawner::quickFighter);
        t.Field("freighter", &EnemySpawner::freighter);
        t.Field("bomber", &EnemySpawner::bomber);
        t.Field("frigate", &EnemySpawner::frigate);
        t.Field("alliedFreighter", &EnemySpawner::alliedFreighter);
        t.Field("spaceMine", &EnemySpawner::spaceMine);
        t.Field("valiant", &EnemySpawner::valiant);
        t.Field("harvester", &EnemySpawner::harvester);
        t.Field("hangerSpawn", &EnemySpawner::hangerSpawn);
        t.Bind("SpawnEnemyFromHanger", &EnemySpawner::SpawnEnemyFromHanger);
    });
}

void EnemySpawner::Start() {
    thisTransform = transform();
    // The doors need not be above the spawner, so the search climbs to the Hanger and then goes
    // down through its children. If either is missing, hangerDoors stays empty and
    // SpawnEnemyFromHanger refuses to launch.
    if (Hanger* hanger = GetComponentInParent<Hanger>(true)) hangerDoors = hanger->GetComponentInChildren<HangerDoors>(true);
}

// The result refers to a field of this spawner, so it must not outlive it.
const TemplateRef& EnemySpawner::TemplateFor(EnemyType t) const {
    switch (t) {
        case EnemyType::Drone: return drone;
        case EnemyType::Light: return lightFighter;
        case EnemyType::Heavy: return heavyFighter;
        case EnemyType::Quick: return quickFighter;
        case EnemyType::Freighter: return freighter;
        case EnemyType::Bomber: return bomber;
        case EnemyType::Frigate: return frigate;
        case EnemyType::AlliedFreighter: return alliedFreighter;
        case EnemyType::SpaceMine: return spaceMine;
        case EnemyType::Valiant: return valiant;
        case EnemyType::Harvester: return harvester;
        // Types without a template field end here, EvadeTarget for example, which AiMarker builds
        // by itself.
        default: throw std::logic_error("EnemySpawner: spawning type " + std::to_string(static_cast<int>(t)) + " is not implemented");
    }
}

// Samples come from the cached sets when CachedRandom offers them and from Random otherwise. They
// are of unit size and scaled by radius: a drawn (0.6, 0, 0.8) with radius 50 gives the offset
// (30, 0, 40). The offset is not turned by the spawner's rotation.
Vector3 EnemySpawner::DrawOffset(SpawnPosition p, float radius) {
    CachedRandom* cr = CachedRandom::Filled();
    switch (p) {
        case SpawnPosition::inSphere:
            return (cr ? cr->inSpheres.GetNext() : Random::insideUnitSphere()) * radius;
        case SpawnPosition::onSphere:
            return (cr ? cr->onSpheres.GetNext() : Random::onUnitSphere()) * radius;
        case SpawnPosition::inCircle: {
            // In the world x-y plane, as the missions were laid out for.
            const Vector2 c = cr ? cr->circles.GetNext() : Random::insideUnitCircle();
            return Vector3{c.x, c.y, 0} * radius;
        }
        case SpawnPosition::onCircle: {
            // A unit direction flattened onto the horizontal plane: anywhere on the disc.
            Vector3 d = (cr ? cr->onSpheres.GetNext() : Random::onUnitSphere()) * radius;
            // With radius 100, a drawn (0.48, 0.6, 0.64) becomes (48, 0, 64), which lies 80 from
            // the centre.
            d.y = 0;
            return d;
        }
    }
    // SpawnOneAt has already refused such a mode, but this method is public and can be called
    // directly.
    throw std::out_of_range("EnemySpawner: unknown spawn position mode " + std::to_string(static_cast<int>(p)));
}

// Tells whether a collider of something other than the new ship lies within radius of the
// position. Triggers do not count.
bool EnemySpawner::Overlaps(const Vector3& position, float radius, int mask, const GameObject* self) {
    const int n = Physics::OverlapSphereNonAlloc(position, radius, overlapResults, mask, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        Transform* t = overlapResults[i]->transform();
        // The new ship's colliders, including those on its child objects, have the ship as their
        // root and so do not block it.
        if (t->root() != self->transform()) return true;
    }
    return false;
}

Enemy* EnemySpawner::SpawnOneAt(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int enemyID,
                                Transform* tr, bool warpIn) {
    // Refused before anything is made.
    return SpawnOneAt(TemplateFor(t), p, radius, r, enemyID, tr, warpIn);
}

// Returns null in two cases: the template gave no ship, or the ship has no Enemy component. In the
// second case the ship is still placed and stays in the scene, so null does not prove that nothing
// was spawned.
Enemy* EnemySpawner::SpawnOneAt(const TemplateRef& templ, SpawnPosition p, float radius, SpawnRotation r,
                                int enemyID, Transform* tr, bool warpIn) {
    // The unsigned cast lets one comparison catch both ends, since -1 turns into a huge number.
    // Both modes are checked before Instantiate, so a bad value leaves no half-prepared ship
    // behind; a bad rotation would otherwise pass silently as forward.
    if (static_cast<unsigned>(p) > static_cast<unsigned>(SpawnPosition::onCircle))
        throw std::out_of_range("EnemySpawner: unknown spawn position mode " + std::to_string(static_cast<int>(p)));
    if (static_cast<unsigned>(r) > static_cast<unsigned>(SpawnRotation::forward))
        throw std::out_of_range("EnemySpawner: unknown spawn rotation mode " + std::to_string(static_cast<int>(r)));
    // Without a transform to spawn around, the spawner's own is used.
    if (!tr) tr = transform();
    GameObject* ship = Instantiate(templ);
    if (!ship) return nullptr;  // logged by the template loader
    Enemy* enemy = ship->GetComponent<Enemy>();
    if (!enemy) Log::Error("Enemy spawner: template '" + templ.name + "' has no Enemy");

    const int mask = MyUtils::GetCollideMask(ship->layer());
    float clearance = enemy ? enemy->radius : 0;
    // A ship with no radius gets half the diagonal of its bounds, but at least minSafeSize. Bounds
    // of 300 by 0 by 400 have a diagonal of 500 and give 250; a ship 60 across in each direction
    // gives about 52 and is raised to 100.
    if (clearance == 0) {
        clearance = minSafeSize;
        if (const Collider* col = ship->GetComponent<Collider>())
            clearance = std::max(clearance, col->bounds().size().magnitude() * 0.5f);
        if (const Renderer* rend = ship->GetComponent<Renderer>())
            clearance = std::max(clearance, rend->bounds().size().magnitude() * 0.5f);
    }

    const Vector3 centre = tr->position();
    Vector3 position = centre + DrawOffset(p, radius);
    // The first draw is made above, so the loop redraws at most four times, for five positions in
    // all. The fifth is taken without a test, which keeps the search bounded in a crowded area.
    for (int tries = 1; tries < safeSpawnTries && Overlaps(position, clearance, mask, ship); ++tries)
        position = centre + DrawOffset(p, radius);

    // Identity serves the forward mode, leaving the ship turned exactly as tr is. It is also the
    // fallback for facingPlayer while there is no player.
    Quaternion turn = Quaternion::identity();
    if (r == SpawnRotation::random) {
        CachedRandom* cr = CachedRandom::Filled();
        turn = cr ? cr->rots.GetNext() : Random::rotationUniform();
    } else if (r == SpawnRotation::facingPlayer) {
        // This needs the final position, so the rotation is worked out after the search for a free
        // place.
        if (const Transform* player = PlayerSingleton::playerTransform.get().get())
            turn = Quaternion::LookRotation(player->position() - position, Vector3::up());
    }
    ship->transform()->SetPositionAndRotation(position, tr->rotation() * turn);
    if (Engine* engine = ship->GetComponent<Engine>()) engine->MaxSpeed();
    if (warpIn)
        if (WarpDrive* wd = ship->GetComponent<WarpDrive>()) wd->WarpIn();
    // Before the entity starts, so that it enters the id map under this id.
    if (enemy) enemy->id = enemyID;
    return enemy;
}

Enemy* EnemySpawner::SpawnOne(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int enemyID,
                              bool warpIn) {
    return SpawnOneAt(t, p, radius, r, enemyID, transform(), warpIn);
}

// Each ship draws its own position, but all carry the same enemyID. The result has one entry per
// request and can contain nulls, so callers must check the entries.
std::vector<Enemy*> EnemySpawner::SpawnAt(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                                          int enemyID, Transform* tr, bool warpIn) {
    std::vector<Enemy*> made;
    // A negative count would become an enormous size_t in reserve; clamped to 0, it gives an empty
    // list.
    made.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) made.push_back(SpawnOneAt(t, p, radius, r, enemyID, tr, warpIn));
    return made;
}

std::vector<Enemy*> EnemySpawner::Spawn(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                                        int enemyID, bool warpIn) {
    return SpawnAt(t, p, radius, r, count, enemyID, transform(), warpIn);
}

void EnemySpawner::DelayedSpawnOne(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int enemyID,
                                   bool warpIn) {
    StartCoroutine(DelayedSpawnRoutine(t, p, radius, r, 1, enemyID, warpIn));
}

void EnemySpawner::DelayedSpawn(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                                int enemyID, bool warpIn) {
    StartCoroutine(DelayedSpawnRoutine(t, p, radius, r, count, enemyID, warpIn));
}

Routine EnemySpawner::DelayedSpawnRoutine(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                                          int enemyID, bool warpIn) {
    // The wait comes before each spawn, so nothing exists yet when DelayedSpawn returns, and ten
    // ships arrive over the next ten frames. A failure such as an unsupported type also surfaces
    // inside the routine, not in the caller.
    for (int i = 0; i < count; ++i) {
        co_await Wait::NextFrame();
        SpawnOne(t, p, radius, r, enemyID, warpIn);
    }
}

void EnemySpawner::SpawnEnemyFromHanger() {
    if (!hangerDoors) {
        Log::Error("Enemy spawner was told to spawn enemies from a hanger, but it has no hanger as a parent");
        return;
    }
    StartCoroutine(HangerLaunch());
}

// Runs in three stages: get the doors open, launch one ship, close the doors. If they report open
// at 4 seconds, the launch follows at about 4.5 and the closing at about 7.5.
Routine EnemySpawner::HangerLaunch() {
    // Doors destroyed meanwhile or stuck shut: launch nothing rather than wait for ever. Asked
    // again each frame: doors closing after the last launch ignore the request, and reopen once
    // shut.
    const double giveUp = Time::time + doorsOpenTimeout;
    // The body runs before the test, so even doors that are already open get one request and one
    // frame of waiting. The reference is tested again after each wait, before the next OpenDoors
    // call uses it.
    do {
        if (Time::time > giveUp) {
            Log::Warning("Enemy spawner '" + gameObject()->name() + "': the hanger doors did not open, no launch");
            co_return;
        }
        hangerDoors->OpenDoors();
        co_await Wait::NextFrame();
    } while (hangerDoors && !hangerDoors->IsOpen());
    // The loop also ends when the doors are destroyed, and this tells that case from doors that
    // opened.
    if (!hangerDoors) co_return;
    co_await Wait::Seconds(doorsOpenWait);
    // Forward keeps the ship aligned with the spawner, so the spawner's own rotation sets the
    // launch direction. The ship gets id 0 and no warp.
    SpawnAt(hangerSpawn, SpawnPosition::inSphere, hangerLaunchRadius, SpawnRotation::forward, 1, 0, transform(),
            false);
    co_await Wait::Seconds(doorsCloseDelay);
    // The doors may have been destroyed during the two waits, so the reference is resolved afresh.
    if (HangerDoors* doors = hangerDoors.get()) doors->CloseDoors();
}
