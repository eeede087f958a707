#pragma once
// What every mission script needs beside the standard builders of MissionUtils: stages and
// objectives, radio lines, the player ship's components, and scene objects and spawners found by
// name. A lookup that fails logs an error naming the mission, the stage and what was missing,
// and returns none; a name the stage's contract does not declare is logged too, so the content
// test keeps seeing everything a script looks up.
#include <string>

#include "flight/EnemyType.h"
#include "flight/PlayerSingleton.h"
#include "missions/ChatterCategory.h"
#include "missions/Objective.h"
#include "flight/PlayerStartLocation.h"
#include "platform/engine/core/GameObject.h"

class EnemySpawner;
class Mission;
class MissionStage;

class MissionScript {
public:
    // A new stage appended to `m`: how the player arrives, where the player is meanwhile, and
    // its scene ("" runs it in place, in the current scene).
    static MissionStage* AddStage(Mission* m, PlayerStartLocation start, PlayerStartLocation environment,
                                  const std::string& scene);
    // An objective of `s`, stored under its next key; a state other than Hidden is set through
    // the allowed changes (so Pending or InProgress).
    static Objective* AddObjective(MissionStage* s, const std::string& brief, bool primary,
                                   Objective::OState state);

    // Queues a radio line of the scene's chatter manager, `delay` seconds from now, spoken by
    // `character` ("" for any). Without a chatter manager in the scene: logged.
    static void Queue(ChatterCategory c, const std::string& key, float delay, const std::string& character = "");
    static void QueueGeneral(const std::string& key, float delay, const std::string& character = "") {
        Queue(ChatterCategory::General, key, delay, character);
    }
    static void QueueMission(const std::string& key, float delay, const std::string& character = "") {
        Queue(ChatterCategory::Mission, key, delay, character);
    }

    // A component of the player ship, inactive ones included; none without a ship.
    template <class T>
    static T* OnPlayer() {
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        return ship ? ship->GetComponentInChildren<T>(true) : nullptr;
    }

    // The scene object named `name`, and a component of it. Missing: the error "Mission 'Survival'
    // stage 1: no scene object 'EnemySpawner'" (or "... has no EnemySpawner"), and none.
    static plat::GameObject* SceneObject(const MissionStage& s, const std::string& name);
    template <class T>
    static T* SceneComponent(const MissionStage& s, const std::string& name, const char* typeName) {
        plat::GameObject* go = SceneObject(s, name);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c) NotOn(s, name, typeName);
        return c;
    }
    static EnemySpawner* Spawner(const MissionStage& s, const std::string& name);

    // Removes every ship of the type from the scene at once, without a kill report (found in the
    // scene, not the registry: a stage starts before the scene's ships have registered).
    static void RemoveAll(EnemyType t);

    // "Mission 'Survival' stage 1": how a script's messages name where they come from.
    static std::string Where(const MissionStage& s);

private:
    static void NotOn(const MissionStage& s, const std::string& name, const char* typeName);
};
