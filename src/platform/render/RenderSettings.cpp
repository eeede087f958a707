/*
 * Gives static access to the sky and ambient values kept in the current world's RenderSystem, and
 * parses a scene's settings block into such values. RenderSystem calls Parse when it refreshes for
 * the active scene.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/engine/scene/LoadContext.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {
// The settings() call may first reload the values for a new active scene, so a setter writes on
// top of that scene's settings. Fetch the reference anew each time instead of keeping its
// contents.
RenderSettings::Values& Current() {
    return World::Current().System<RenderSystem>().settings();
}
}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    return Current().skybox;
}
void RenderSettings::set_skybox(std::shared_ptr<Material> m) {
    Current().skybox = std::move(m);
}
Color RenderSettings::ambientLight() {
    return Current().ambientLight;
}
void RenderSettings::set_ambientLight(Color c) {
    Current().ambientLight = c;
}
float RenderSettings::ambientIntensity() {
    return Current().ambientIntensity;
}
void RenderSettings::set_ambientIntensity(float i) {
    if (std::isfinite(i)) Current().ambientIntensity = i;
}

// Carries on after a bad key so that all problems are collected. On failure out may already be
// partly changed, so pass a scratch value, as RenderSystem::settings does.
bool RenderSettings::Parse(const Json& block, Values& out, std::vector<std::string>& errors) {
    // The list may already hold entries from the caller; only growth counts as failure.
    const size_t before = errors.size();
    if (!block.is_object()) {
        errors.push_back("'render' must be an object");
        return false;
    }
    LoadContext scratch("render settings");
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string& key = it.key();
        if (key == "skybox") {
            // An explicit null removes the sky, while a name that finds no material is an error.
            if (it->is_null()) {
                out.skybox = nullptr;
            } else if (!it->is_string() || !(out.skybox = Material::Find(it->get<std::string>()))) {
                errors.push_back("unknown skybox material " + it->dump());
            }
        } else if (key == "ambientLight") {
            if (!FieldCodec<Color>::Read(*it, out.ambientLight, scratch))
                errors.push_back("'ambientLight' must be a colour");
        } else if (key == "ambientIntensity") {
            if (!it->is_number())
                errors.push_back("'ambientIntensity' must be a number");
            else
                out.ambientIntensity = float(it->get<double>());
        } else {
            errors.push_back("unknown key '" + key + "'");
        }
    }
    return errors.size() == before;
}

}  // namespace plat
