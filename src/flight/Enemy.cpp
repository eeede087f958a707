/*
 * Keeps two shared registries in step with the enemies' lives: a list that the static queries
 * scan, and a map from unique id to enemy. An enemy joins the list in Start, and the map too
 * unless its id is GENERIC_ENEMY. OnKilled takes it off the list alone; OnDestroy clears whatever
 * is left in both. Contact with a location trigger is passed on as a game event.
 */
#include "flight/Enemy.h"

#include <limits>

#include "core/GameEvents.h"
#include "flight/LocationTrigger.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

using namespace plat;

bool Enemy::AnyOfTeam(Team t) {
    // Stops at the first match, where CountOf has to walk the whole list.
    for (size_t i = 0; i < allEnemies->size(); ++i) {
        const Enemy* e = (*allEnemies)[i].get();
        if (Counted(e) && e->team == t) return true;
    }
    return false;
}

int Enemy::CountOf(Team t) {
    int n = 0;
    for (size_t i = 0; i < allEnemies->size(); ++i) {
        const Enemy* e = (*allEnemies)[i].get();
        if (Counted(e) && e->team == t) ++n;
    }
    return n;
}

// Compares squared distances and takes a single root at the end: enemies 3 and 5 away compare as 9
// and 25, and the result is 3. With no match the result is infinity, so a test such as "closer
// than x" fails as it should. The ignore argument lets an enemy leave itself out.
float Enemy::RangeToNearest(const Vector3& position, Team t, const Enemy* ignore) {
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < allEnemies->size(); ++i) {
        const Enemy* e = (*allEnemies)[i].get();
        if (e == ignore || !Counted(e) || e->team != t) continue;
        best = std::min(best, (e->transform()->position() - position).sqrMagnitude());
    }
    return std::sqrt(best);
}

Enemy* Enemy::GetNearestOfType(const Vector3& position, EnemyType t) {
    Enemy* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < allEnemies->size(); ++i) {
        Enemy* e = (*allEnemies)[i].get();
        if (!Counted(e) || e->enemyType != t) continue;
        const float d = (e->transform()->position() - position).sqrMagnitude();
        // Strictly less, so of two at equal distance the one earlier in the list wins. Null is
        // returned when none match.
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return nearest;
}

// The shown name can differ from the type's own (Light reads "Scout"), and both freighter types
// read "Freighter", so the text cannot be turned back into a type.
std::string_view Enemy::DisplayName(EnemyType t) {
    switch (t) {
        case EnemyType::Unknown:
            return "Unknown";
        case EnemyType::Drone:
            return "Drone";
        case EnemyType::Light:
            return "Scout";
        case EnemyType::Heavy:
            return "Assault";
        case EnemyType::Quick:
            return "Strike";
        case EnemyType::Base:
            return "Asteroid Base";
        case EnemyType::Turret:
            return "Turret";
        case EnemyType::Freighter:
            return "Freighter";
        case EnemyType::Cargo:
            return "Cargo";
        case EnemyType::MiningDrone:
            return "Mining Drone";
        case EnemyType::Bomber:
            return "Bomber";
        case EnemyType::Frigate:
            return "Frigate";
        case EnemyType::AlliedFreighter:
            return "Freighter";
        case EnemyType::IonShield:
            return "Ion Shield";
        case EnemyType::SpaceMine:
            return "Mine";
        case EnemyType::Valiant:
            return "Valiant";
        case EnemyType::Brinthorn:
            return "Brinthorn";
        case EnemyType::Korvane:
            return "Korvane";
        case EnemyType::BeamTurret:
            return "Beam Turret";
        case EnemyType::VolatileResource:
            return "Volatiles";
        case EnemyType::EvadeTarget:
            return "Evade";
        case EnemyType::Torpedo:
            return "Torpedo";
        case EnemyType::Harvester:
            return "Harvester";
        case EnemyType::HyperGate:
            return "Hyper Gate";
    }
    // Reached only by a value that has no case above. Keeping this outside the switch, with no
    // default, lets a compiler warn when a new type is not given a name.
    return "Entity";
}

void Enemy::RemoveFromAll(const Enemy* e) {
    for (size_t i = 0; i < allEnemies->size(); ++i) {
        if ((*allEnemies)[i].get() == e) {
            // Erasing shifts the later entries down, so the scan ends here. An enemy that is not
            // listed is simply not found, which lets OnDestroy repeat the call after OnKilled.
            allEnemies->erase(allEnemies->begin() + long(i));
            return;
        }
    }
}

void Enemy::OnKilled() {
    // The queries stop seeing a killed enemy at once, but its id stays in the map until the object
    // is destroyed.
    RemoveFromAll(this);
}

void Enemy::Start() {
    if (allEnemies->empty()) allEnemies->reserve(64);
    const std::string& name = gameObject()->name();
    if (enemyType == EnemyType::Unknown)
        Log::Error("Starting unknown enemy type with enemy " + name + " ID " + std::to_string(id));
    // In a match netId comes from the object's network view, or from its bot: that waits for the
    // networking layer. Offline it is 0, which is what it stays here.
    allEnemies->push_back(Ref<Enemy>(this));
    if (id != GENERIC_ENEMY) {
        auto it = uniqueEnemies->find(id);
        // A second enemy with a live enemy's id is logged and then takes over the map entry; both
        // stay in the list.
        if (it != uniqueEnemies->end() && it->second) {
            Log::Error("Created enemy " + name + " with ID " + std::to_string(id) +
                       " but this ID is already being used by enemy " + it->second->gameObject()->name());
        }
        (*uniqueEnemies)[id] = Ref<Enemy>(this);
        // Tells OnDestroy that this enemy did enter the map; one destroyed before its Start never
        // did.
        added = true;
    }
    // A radius set beforehand wins; only 0 is replaced by a measured one.
    if (radius == 0) radius = RadiusFromBounds();
}

float Enemy::RadiusFromBounds() const {
    // Half the diagonal of the object's own bounding boxes; children do not count.
    float r = 0;
    if (const Collider* col = GetComponent<Collider>()) r = col->bounds().size().magnitude() * 0.5f;
    if (const Renderer* rend = GetComponent<Renderer>())
        r = std::max(r, rend->bounds().size().magnitude() * 0.5f);
    // The larger of the two boxes decides, and with neither it is 0. A box of 2 x 3 x 6 has a
    // diagonal of 7, so a radius of 3.5.
    return r;
}

void Enemy::OnDestroy() {
    RemoveFromAll(this);
    if (!added || id == GENERIC_ENEMY) return;
    auto it = uniqueEnemies->find(id);
    // After a clash of ids the entry may belong to a later enemy, which must stay findable, so
    // only this enemy's own entry is erased.
    if (it != uniqueEnemies->end() && it->second.get() == this) {
        uniqueEnemies->erase(it);
        return;
    }
    const Enemy* held = it != uniqueEnemies->end() ? it->second.get() : nullptr;
    Log::Error("When destroying enemy " + gameObject()->name() + " with ID " + std::to_string(id) +
               " found it wasn't the enemy in the static map. That enemy was " +
               (held ? held->gameObject()->name() : std::string()));
}

void Enemy::OnTriggerEnter(Collider& other) {
    // Searches upward from the collider, so the collider may sit on a child of the trigger's
    // object.
    LocationTrigger* lt = other.GetComponentInParent<LocationTrigger>();
    if (lt) GameEvents::Get().locationTrigger.Raise(this, lt);
}

void Enemy::Register(plat::TypeRegistry& types) {
    plat::Register<Enemy>(types, [](TypeBuilder<Enemy>& t) {
        t.Field("id", &Enemy::id);
        t.Field("enemyType", &Enemy::enemyType);
        t.Field("team", &Enemy::team);
        t.Field("radius", &Enemy::radius);
        t.Field("needBetterSurfaceDistanceCheck", &Enemy::needBetterSurfaceDistanceCheck);
    });
}
