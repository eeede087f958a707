#pragma once
// Places pickups around itself at intervals, one out at a time: each spawn first removes the
// pickup still out, then places a random one of `pickups` at `radius` in free space. Only the
// peer that owns the spawner's network view spawns (the master, for a scene object). In single
// player the pickups come from the object pool and go back to it, so a spawn allocates
// nothing; in a match each is made through the room, so every peer makes its copy.
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/scene/TemplateRef.h"

class Pickup;

class SpawnPickup : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SpawnPickup)

    static constexpr int safeSpawnTries = 10;
    static constexpr float powerupRadius = 100;

    std::vector<plat::TemplateRef> pickups;
    float delayBeforeFirstSpawn = 60;
    float delayBetweenSpawns = 30;
    float radius = 1000;
    // 0 or less: no limit. The count is tested before it grows, so maxSpawns + 1 are made.
    int maxSpawns = 0;
    int spawnCounter = 0;
    bool inMultiplayer = true;
    bool inSingleplayer = false;
    std::vector<plat::Ref<Pickup>> spawnedPickup;  // the one out, when there is one

    void SpawnNewPickup();
    // Where the next pickup goes: the first of up to safeSpawnTries random points with nothing
    // within powerupRadius, else one more random point, untested.
    plat::Vector3 PickPosition() const;

    void Start() override;
    void OnDestroy() override;

private:
    void RemoveSpawned();
    plat::GameObject* Make(const plat::TemplateRef& which, const plat::Vector3& at);

    bool pooled = false;
};
