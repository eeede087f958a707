/*
 * Builds a star map from JSON text and looks places up in it. Load parses the text, reads the
 * top-level fields and passes each location entry to ReadLocation, and both report problems
 * through one reason string. Any reason left there discards the whole map, so a caller gets either
 * a complete map or null. FindLocation returns pointers into the map's own vector, which hold only
 * while the map lives and its locations stay unchanged.
 */
#include "missions/navcomp/SolarSystemMap.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/Resources.h"

namespace {

bool ReadLocation(const plat::Json& j, SolarSystemLocation& out, std::string& why) {
    if (!j.is_object()) {
        why = "a location is not an object";
        return false;
    }
    // A missing kind leaves the default Unknown, but one that is present must be a known name: a
    // value that is not a string skips the loop and fails just like a misspelt one.
    if (auto t = j.find("enemyType"); t != j.end()) {
        const auto names = EnumNamesOf(EnemyType{});
        bool found = false;
        for (size_t i = 0; t->is_string() && i < names.size(); ++i) {
            if (names[i] == t->get<std::string>()) {
                // The index in the name list is taken as the enum value, so the names must stay in
                // the order of the enumerators.
                out.enemyType = EnemyType(int(i));
                found = true;
            }
        }
        if (!found) {
            why = "unknown enemyType " + t->dump();
            return false;
        }
    }
    if (auto d = j.find("displayName"); d != j.end() && d->is_string())
        out.displayName = d->get<std::string>();
    if (auto i = j.find("icon"); i != j.end() && i->is_string()) out.icon = i->get<std::string>();
    // A malformed position fails the entry, while a display name or icon of the wrong type is
    // simply ignored. Without a position the place sits at (0, 0).
    if (auto p = j.find("position"); p != j.end()) {
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
            why = "a position is not [x, y]";
            return false;
        }
        out.position = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
    return true;
}

}  // namespace

std::shared_ptr<SolarSystemMap> SolarSystemMap::Load(const std::string& name) {
    const std::string path = "Maps/" + name;
    std::optional<std::string> text = plat::Resources::LoadText(path);
    if (!text) return nullptr;
    plat::Json j;
    std::string why;
    auto map = std::make_shared<SolarSystemMap>();
    if (plat::ParseJson(*text, j, why) && !j.is_object()) why = "not a map object";
    if (why.empty()) {
        if (auto s = j.find("systemName"); s != j.end() && s->is_string())
            map->systemName = s->get<std::string>();
        if (auto b = j.find("background"); b != j.end() && b->is_string())
            map->background = b->get<std::string>();
        if (auto l = j.find("locations"); l != j.end() && l->is_array()) {
            for (const plat::Json& entry : *l) {
                SolarSystemLocation loc;
                if (!ReadLocation(entry, loc, why)) break;
                map->locations.push_back(loc);
            }
        }
    }
    if (!why.empty()) {
        plat::Log::ErrorFormat("Map {0} does not read: {1}", path, why);
        return nullptr;
    }
    for (SolarSystemLocation& loc : map->locations) loc.system = map.get();
    return map;
}

// Two passes, so that a display name anywhere in the list beats a kind: for "Base", a later place
// displayed as "Base" wins over an earlier one whose enemyType is Base.
const SolarSystemLocation* SolarSystemMap::FindLocation(const std::string& aName) const {
    if (aName.empty()) return nullptr;
    for (const SolarSystemLocation& l : locations) {
        if (l.displayName == aName) return &l;
    }
    const auto names = EnumNamesOf(EnemyType{});
    for (const SolarSystemLocation& l : locations) {
        if (size_t(l.enemyType) < names.size() && names[size_t(l.enemyType)] == aName) return &l;
    }
    plat::Log::WarningFormat("Map {0} failed to location {1}", systemName, aName);
    return nullptr;
}
