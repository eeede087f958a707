#pragma once
// What a stage's script looks up in its scene and its content, declared when the stage is built:
// scene objects by name and tag, spawners with the ship templates they must hold, nav points,
// warp destinations, hangars, hyper gates, object templates, radio lines and maps. The content
// test checks every registered mission against its scenes, so a missing object is found by the
// build, not by a player stuck in a stage.
#include <string>
#include <vector>

#include "flight/EnemyType.h"
#include "missions/ChatterCategory.h"

class Mission;
class MissionStage;

class StageContract {
public:
    struct Spawner {
        std::string object;            // the scene object carrying the EnemySpawner
        std::vector<EnemyType> types;  // each must have a template in the spawner
    };
    struct Line {
        ChatterCategory category;
        std::string key;
    };

    std::vector<std::string> objects;           // found by name (GameObject::Find)
    std::vector<std::string> tags;              // at least one object carries each
    std::vector<Spawner> spawners;
    std::vector<int> navPoints;                 // NavPoint ids
    std::vector<std::string> warpDestinations;  // objects a warp blip is placed on
    std::vector<int> hangars;                   // Hanger ids
    int hyperGates = 0;                         // at least this many in the scene
    std::vector<std::string> templates;         // object templates instantiated
    std::vector<Line> lines;                    // radio lines queued
    std::vector<std::string> maps;              // "Maps/" resources read
    std::vector<int> locationTriggers;          // LocationTrigger ids

    // Each adds once, so builders and scripts may declare the same thing.
    StageContract& Object(const std::string& name);
    StageContract& Tag(const std::string& tag);
    StageContract& SpawnerWith(const std::string& object, std::vector<EnemyType> types);
    StageContract& NavPoint(int id);
    StageContract& WarpDestination(const std::string& name);
    StageContract& Hangar(int id);
    StageContract& HyperGates(int count);
    StageContract& Template(const std::string& name);
    StageContract& Chatter(ChatterCategory c, const std::string& key);
    StageContract& Map(const std::string& name);
    StageContract& LocationTrigger(int id);

    bool DeclaresObject(const std::string& name) const;

    // What `stage` needs that the loaded scene and the content lack, one phrase each ("no scene
    // object 'EnemySpawner'"). Beside the declared needs: the spawn points of its start kind and
    // the map of its location. Run with the stage's scene loaded and no mission current.
    static std::vector<std::string> Missing(const MissionStage& stage);
    // The content alone (radio lines, maps, templates): needs no scene.
    static std::vector<std::string> MissingContent(const MissionStage& stage);
};
