#pragma once
// Brings ships into a scene for mission scripts and survival: creates them from the spawner's
// templates, scatters them around itself clear of other objects, turns them, puts them at full
// speed, optionally flashes them in by warp and gives them their mission id. A spawner inside a
// station hangar can also launch a ship through the hangar doors.
#include <array>
#include <vector>

#include "flight/EnemyType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace plat {
class Collider;
}
class Enemy;
class HangerDoors;

class EnemySpawner : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EnemySpawner)

    enum class SpawnPosition { inSphere = 0, onSphere = 1, inCircle = 2, onCircle = 3 };
    enum class SpawnRotation { random = 0, facingPlayer = 1, forward = 2 };

    static constexpr float minSafeSize = 100;  // clearance for a ship without a radius of its own
    static constexpr int safeSpawnTries = 5;   // the last one is used even when it overlaps
    static constexpr float hangerLaunchRadius = 25;
    static constexpr float doorsOpenWait = 0.5f;   // after the doors report open
    static constexpr float doorsCloseDelay = 3;    // after the launch
    static constexpr float doorsOpenTimeout = 20;  // doors that never open: launch nothing

    int id = 0;  // by which scripts find the spawner
    plat::TemplateRef drone, lightFighter, heavyFighter, quickFighter, freighter, bomber, frigate,
        alliedFreighter, spaceMine, valiant, harvester;
    EnemyType hangerSpawn = EnemyType::Light;

    Enemy* SpawnOne(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int enemyID, bool warpIn);
    Enemy* SpawnOneAt(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int enemyID,
                      plat::Transform* tr, bool warpIn);
    // The same from one of the spawner's own templates (`alliedFreighter`, `lightFighter` ...),
    // for ships a script names by template rather than by type.
    Enemy* SpawnOneAt(const plat::TemplateRef& templ, SpawnPosition p, float radius, SpawnRotation r, int enemyID,
                      plat::Transform* tr, bool warpIn);
    std::vector<Enemy*> Spawn(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                              int enemyID, bool warpIn);
    std::vector<Enemy*> SpawnAt(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                                int enemyID, plat::Transform* tr, bool warpIn);
    void DelayedSpawnOne(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int enemyID, bool warpIn);
    void DelayedSpawn(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count, int enemyID,
                      bool warpIn);
    void SpawnEnemyFromHanger();

    // The template for a type; an unsupported type raises the not-implemented failure.
    const plat::TemplateRef& TemplateFor(EnemyType t) const;
    // The offset of a drawn position from the centre, in world axes.
    static plat::Vector3 DrawOffset(SpawnPosition p, float radius);

    void Start() override;

private:
    plat::Routine DelayedSpawnRoutine(EnemyType t, SpawnPosition p, float radius, SpawnRotation r, int count,
                                      int enemyID, bool warpIn);
    plat::Routine HangerLaunch();
    bool Overlaps(const plat::Vector3& position, float radius, int mask, const plat::GameObject* self);

    plat::Transform* thisTransform = nullptr;
    plat::Ref<HangerDoors> hangerDoors;
    // The new ship's own colliders overlap where it was made; room to skip them.
    std::array<plat::Collider*, 8> overlapResults{};
};
