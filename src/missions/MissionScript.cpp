/*
 * Helpers without state of their own, through which mission scripts build stages and objectives,
 * queue radio lines and find things in the scene. The builders hand back plain pointers to objects
 * that the mission or the stage owns; the lookups log a failure and return none, so callers must
 * test the result.
 */
#include "missions/MissionScript.h"

#include <memory>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/data/Format.h"

MissionStage* MissionScript::AddStage(Mission* m, PlayerStartLocation start, PlayerStartLocation environment,
                                      const std::string& scene) {
    auto s = std::make_unique<MissionStage>();
    s->start = start;
    s->environment = environment;
    s->sceneName = scene;
    return m->AddNextStage(std::move(s));
}

Objective* MissionScript::AddObjective(MissionStage* s, const std::string& brief, bool primary,
                                       Objective::OState state) {
    auto o = std::make_unique<Objective>();
    // MissionStage::AddObjective stores the objective but does not link it back, so its stage is
    // set here.
    o->stage = s;
    o->primary = primary;
    o->brief = brief;
    // For Hidden no change is requested, and the objective keeps the state it was created with.
    if (state != Objective::OState::Hidden) o->set_State(state);
    return s->AddObjective(std::move(o));
}

void MissionScript::Queue(ChatterCategory c, const std::string& key, float delay, const std::string& character) {
    if (ChatterManager* manager = ChatterManager::instance.get().get())
        manager->PlayChatter(c, key, character, delay);
    else
        plat::Log::ErrorFormat("No chatter manager in the scene for '{0}'", key);
}

std::string MissionScript::Where(const MissionStage& s) {
    return plat::Format("Mission '{0}' stage {1}", s.mission ? s.mission->title : std::string("?"), s.id);
}

plat::GameObject* MissionScript::SceneObject(const MissionStage& s, const std::string& name) {
    // An undeclared name is only reported; the search goes on, so a name both undeclared and
    // absent logs two errors.
    if (!s.needs.DeclaresObject(name))
        plat::Log::ErrorFormat("{0}: looks up '{1}', which its stage contract does not declare", Where(s), name);
    plat::GameObject* go = plat::GameObject::Find(name);
    if (!go) plat::Log::ErrorFormat("{0}: no scene object '{1}'", Where(s), name);
    return go;
}

void MissionScript::NotOn(const MissionStage& s, const std::string& name, const char* typeName) {
    plat::Log::ErrorFormat("{0}: scene object '{1}' has no {2}", Where(s), name, typeName);
}

EnemySpawner* MissionScript::Spawner(const MissionStage& s, const std::string& name) {
    return SceneComponent<EnemySpawner>(s, name, "EnemySpawner");
}

// Inactive ships are searched too, and the whole object goes, not just its Enemy component.
void MissionScript::RemoveAll(EnemyType t) {
    // The list is a copy, so destroying does not disturb it.
    for (Enemy* e : plat::FindObjectsOfType<Enemy>(true)) {
        if (e->enemyType == t) plat::Destroy(e->gameObject());
    }
}
