#pragma once
// An entity of the scene (ship, turret, station, base, mine, gate, torpedo, scripted target) and
// the process-wide registry of the live ones. Friendly and neutral objects and the player's own
// ship are entities too: the side is `team`.
#include "platform/engine/PerWorld.h"
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flight/EnemyType.h"
#include "flight/Team.h"
#include "platform/engine/Essentials.h"

class Enemy : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Enemy)

    static constexpr int MAX_TEAMS = 2;

    int id = 0;  // mission id; 0 is a generic entity that is not in the id map
    EnemyType enemyType = EnemyType::Unknown;
    Team team = Team::Enemy;
    int netId = 0;     // pilot id of the owner; 0 offline and for scene-owned objects
    float radius = 0;  // 0: computed at start
    bool needBetterSurfaceDistanceCheck = false;

    // Entities with a non-zero id, until they are destroyed (a killed one stays here).
    static inline plat::PerWorld<std::unordered_map<int, plat::Ref<Enemy>>> uniqueEnemies{};

    // Every registered live entity in registration order; iterate it, never change it.
    static const std::vector<plat::Ref<Enemy>>& AllEnemies() { return allEnemies; }

    // The queries count an entry only while it exists and its object is active in the hierarchy.
    static bool AnyOfTeam(Team t);
    static int CountOf(Team t);
    // Positive infinity when there is none.
    static float RangeToNearest(const plat::Vector3& position, Team t, const Enemy* ignore);
    static Enemy* GetNearestOfType(const plat::Vector3& position, EnemyType t);
    static std::string_view DisplayName(EnemyType t);

    // Leaves the live list (not the id map) before any death effect or report.
    void OnKilled();

    void Start() override;
    void OnDestroy() override;
    // Entering a location trigger volume is reported to the mission registry.
    void OnTriggerEnter(plat::Collider& other) override;

private:
    static bool Counted(const Enemy* e) { return e && e->gameObject()->activeInHierarchy(); }
    static void RemoveFromAll(const Enemy* e);
    float RadiusFromBounds() const;

    static inline plat::PerWorld<std::vector<plat::Ref<Enemy>>> allEnemies{};
    static constexpr int GENERIC_ENEMY = 0;
    bool added = false;
};
