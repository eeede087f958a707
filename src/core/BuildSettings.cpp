/*
 * Reads the build's facts from a JSON resource the first time they are asked for and keeps them
 * for the current world. Get fills the slot through Load, and Reload empties it so that the next
 * Get reads again.
 */
#include "core/BuildSettings.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/scene/Resources.h"
#include <nlohmann/json.hpp>

namespace {

// Read once per world: a fresh world reads the content folder it runs with.
const plat::PerWorld<std::unique_ptr<BuildSettings>> loaded;
std::unique_ptr<BuildSettings>& Slot() {
    return loaded.get();
}

// An absent key or a value of another type gives an empty string, so one bad field does not spoil
// the others.
std::string Text(const plat::Json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

std::vector<std::string> Texts(const plat::Json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (auto& v : *it) {
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

BuildSettings Load() {
    BuildSettings b;
    auto j = plat::Resources::LoadJson("build-settings");
    if (!j) return b;
    if (!j->is_object()) {
        plat::Log::Error("Resource 'build-settings' is not a JSON object");
        return b;
    }
    b.applicationId = Text(*j, "applicationId");
    b.crashReportingProjectId = Text(*j, "crashReportingProjectId");
    b.developerUserNames = Texts(*j, "developerUserNames");
    b.applicationVersion = Text(*j, "applicationVersion");
    b.storeApplicationIds = Texts(*j, "storeApplicationIds");
    b.makerControllerName = Text(*j, "makerControllerName");
    return b;
}

}  // namespace

const BuildSettings& BuildSettings::Get() {
    if (!Slot()) Slot() = std::make_unique<BuildSettings>(Load());
    return *Slot();
}

// References handed out by Get die here, so callers have to fetch them again.
void BuildSettings::Reload() {
    Slot().reset();
}
