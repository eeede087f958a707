/*
 * Collects what a mission stage needs from its scene and content, and lists what cannot be found.
 * The builder methods fill the lists and return the contract itself, so that calls chain, and
 * asking again for the same thing adds nothing. MissingContent checks chatter lines, maps and
 * templates without searching the scene; Missing starts from its result and adds the needs that
 * the live scene objects do not meet. Both return readable messages, and an empty list means that
 * every check passed.
 */
#include "missions/StageContract.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/LocationTrigger.h"
#include "flight/station/Hanger.h"
#include "flight/drives/HyperGateController.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/sensors/NavPoint.h"
#include "platform/engine/World.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/Templates.h"

namespace {

// Appends only unseen values, which keeps the order of declaration, and so the order of the
// messages.
template <class T>
void AddOnce(std::vector<T>& list, const T& v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

// The tag a scene must carry for this way of arriving; null for other start locations, which then
// require no tagged object.
const char* SpawnTag(PlayerStartLocation start) {
    switch (start) {
        case PlayerStartLocation::Hyper:
            return "PlayerSpawn_Hyper";
        case PlayerStartLocation::Warp:
            return "PlayerSpawn_Warp";
        case PlayerStartLocation::Dock:
            return "PlayerSpawn_Dock";
        case PlayerStartLocation::Space:
            return "PlayerSpawn_Space";
        default:
            return nullptr;
    }
}

}  // namespace

StageContract& StageContract::Object(const std::string& name) {
    AddOnce(objects, name);
    return *this;
}
StageContract& StageContract::Tag(const std::string& tag) {
    AddOnce(tags, tag);
    return *this;
}
// One entry is kept per object name. A later call for the same object adds just the types its
// entry lacks: Drone asked for twice on one spawner stays one type and gives one message.
StageContract& StageContract::SpawnerWith(const std::string& object, std::vector<EnemyType> types) {
    for (Spawner& s : spawners) {
        if (s.object != object) continue;
        for (EnemyType t : types) AddOnce(s.types, t);
        return *this;
    }
    spawners.push_back({object, std::move(types)});
    return *this;
}
StageContract& StageContract::NavPoint(int id) {
    AddOnce(navPoints, id);
    return *this;
}
StageContract& StageContract::WarpDestination(const std::string& name) {
    AddOnce(warpDestinations, name);
    return *this;
}
StageContract& StageContract::Hangar(int id) {
    AddOnce(hangars, id);
    return *this;
}
StageContract& StageContract::LocationTrigger(int id) {
    AddOnce(locationTriggers, id);
    return *this;
}
// Keeps the largest request rather than a sum, because the needs share the same gates: asking for
// 1, then 3, then 2 leaves 3.
StageContract& StageContract::HyperGates(int count) {
    hyperGates = std::max(hyperGates, count);
    return *this;
}
StageContract& StageContract::Template(const std::string& name) {
    AddOnce(templates, name);
    return *this;
}
// A line is identified by category and key together, so the same key may be wanted from two
// categories.
StageContract& StageContract::Chatter(ChatterCategory c, const std::string& key) {
    for (const Line& l : lines) {
        if (l.category == c && l.key == key) return *this;
    }
    lines.push_back({c, key});
    return *this;
}
StageContract& StageContract::Map(const std::string& name) {
    AddOnce(maps, name);
    return *this;
}

// A spawner's object counts as declared, so SpawnerWith needs no separate Object call for the same
// name.
bool StageContract::DeclaresObject(const std::string& name) const {
    if (std::find(objects.begin(), objects.end(), name) != objects.end()) return true;
    return std::any_of(spawners.begin(), spawners.end(), [&](const Spawner& s) { return s.object == name; });
}

// Works for a stage without a mission as well: the chatter key is then empty, and tutorial lines
// are reported as unavailable.
std::vector<std::string> StageContract::MissingContent(const MissionStage& stage) {
    std::vector<std::string> missing;
    const StageContract& c = stage.needs;
    const Mission* m = stage.mission;
    std::map<std::string, std::set<std::string>> files;  // prefix -> keys; absent file: no entry
    for (const Line& l : c.lines) {
        const char* name = ChatterManager::Name(l.category);
        const std::string prefix = ChatterManager::FileFor(l.category, m ? m->chatterKey : "");
        // The tutorial set is loaded for the tutorial only.
        if (prefix.empty() || (l.category == ChatterCategory::Tutorial && (!m || m->title != "Tutorial"))) {
            missing.push_back(plat::Format("no {0} radio lines for this mission (wants '{1}')", name, l.key));
            continue;
        }
        // Each file's keys are read once and reused for later lines with the same prefix. A failed
        // read is not remembered, so every line that wants an absent file gets its own message,
        // naming its key.
        auto it = files.find(prefix);
        if (it == files.end()) {
            std::set<std::string> keys;
            if (!ChatterManager::KeysInFile(prefix, keys)) {
                missing.push_back(plat::Format("no chatter file Chatter/{0} (wants '{1}')", prefix, l.key));
                continue;
            }
            it = files.emplace(prefix, std::move(keys)).first;
        }
        if (!it->second.count(l.key))
            missing.push_back(plat::Format("no {0} line '{1}' in Chatter/{2}", name, l.key, prefix));
    }
    // A copy, because the stage's own map is added to the check without changing the contract;
    // AddOnce avoids a double message when the contract names that map too.
    std::vector<std::string> maps = c.maps;
    if (!stage.location.mapName.empty()) AddOnce(maps, stage.location.mapName);
    for (const std::string& map : maps) {
        if (!plat::Resources::Exists("Maps/" + map)) missing.push_back("no map Maps/" + map);
    }
    for (const std::string& t : c.templates) {
        if (!plat::Templates::Exists(t)) missing.push_back("no template '" + t + "'");
    }
    return missing;
}

// The stage's scene must be loaded before this is called, since names, tags and components are
// looked up among the objects that exist now.
std::vector<std::string> StageContract::Missing(const MissionStage& stage) {
    std::vector<std::string> missing = MissingContent(stage);
    const StageContract& c = stage.needs;
    for (const std::string& name : c.objects) {
        if (!plat::GameObject::Find(name)) missing.push_back("no scene object '" + name + "'");
    }
    std::vector<std::string> tags = c.tags;
    // The spawn point follows from how the stage starts, so builders need not declare its tag; a
    // stage starting by Warp requires "PlayerSpawn_Warp".
    if (const char* spawn = SpawnTag(stage.start)) AddOnce(tags, std::string(spawn));
    for (const std::string& tag : tags) {
        if (plat::GameObject::FindGameObjectsWithTag(tag).empty())
            missing.push_back("no scene object tagged '" + tag + "'");
    }
    for (const Spawner& s : c.spawners) {
        plat::GameObject* go = plat::GameObject::Find(s.object);
        EnemySpawner* spawner = go ? go->GetComponent<EnemySpawner>() : nullptr;
        // Without the object or its EnemySpawner the types cannot be checked, so one message
        // stands for the whole entry and the loop moves on.
        if (!go) {
            missing.push_back("no scene object '" + s.object + "'");
            continue;
        }
        if (!spawner) {
            missing.push_back("no EnemySpawner on '" + s.object + "'");
            continue;
        }
        for (EnemyType t : s.types) {
            const std::string type(Enemy::DisplayName(t));
            // TemplateFor may throw for a type. Catching it inside the loop turns that into a
            // message and lets the remaining types still be checked.
            try {
                const plat::TemplateRef& ref = spawner->TemplateFor(t);
                if (ref.empty())
                    missing.push_back(plat::Format("spawner '{0}' has no {1} template", s.object, type));
                else if (!plat::Templates::Exists(ref.name))
                    missing.push_back(plat::Format("spawner '{0}': {1} template '{2}' does not exist", s.object,
                                                   type, ref.name));
            } catch (const std::exception&) {
                missing.push_back(plat::Format("spawner '{0}' cannot spawn {1}", s.object, type));
            }
        }
    }
    // The leading :: is needed: inside this class the plain name means the builder method
    // NavPoint, not the component. The same goes for Hanger's neighbour LocationTrigger below.
    const std::vector<::NavPoint*> navPoints = plat::FindObjectsOfType<::NavPoint>(true);
    for (int id : c.navPoints) {
        if (std::none_of(navPoints.begin(), navPoints.end(), [&](const ::NavPoint* n) { return n->id == id; }))
            missing.push_back(plat::Format("no nav point {0}", id));
    }
    for (const std::string& name : c.warpDestinations) {
        if (!plat::GameObject::Find(name)) missing.push_back("no warp destination '" + name + "'");
    }
    const std::vector<::Hanger*> hangars = plat::FindObjectsOfType<::Hanger>(true);
    for (int id : c.hangars) {
        if (std::none_of(hangars.begin(), hangars.end(), [&](const ::Hanger* h) { return h->id == id; }))
            missing.push_back(plat::Format("no hangar {0}", id));
    }
    const std::vector<::LocationTrigger*> triggers = plat::FindObjectsOfType<::LocationTrigger>(true);
    for (int id : c.locationTriggers) {
        if (std::none_of(triggers.begin(), triggers.end(), [&](const ::LocationTrigger* t) { return t->id == id; }))
            missing.push_back(plat::Format("no location trigger {0}", id));
    }
    // Gates have no ids here, so only their number is compared: one gate where two are needed
    // gives "1 hyper gates of 2", and extra gates are accepted.
    const int gates = int(plat::FindObjectsOfType<HyperGateController>(true).size());
    if (gates < c.hyperGates) missing.push_back(plat::Format("{0} hyper gates of {1}", gates, c.hyperGates));
    return missing;
}
