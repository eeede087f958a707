#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* p) {
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}
}  // namespace

RenderSystem::RenderSystem() {
    world_ = World::CurrentOrNull();
    if (world_) sceneToken_ = world_->sceneLoaded.Add([this](Scene*) { settingsStale_ = true; });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(Renderer* r) {
    AddOnce(renderers_, r);
    if (auto* t = dynamic_cast<TrailRenderer*>(r)) {
        if (std::none_of(trails_.begin(), trails_.end(), [r](const Trail& x) { return x.base == r; }))
            trails_.push_back({r, t});
    }
}
void RenderSystem::Remove(Renderer* r) {
    std::erase(renderers_, r);
    // Matched by the base pointer: r may be half destroyed already.
    std::erase_if(trails_, [r](const Trail& x) { return x.base == r; });
}
void RenderSystem::Add(ParticleSystem* p) {
    AddOnce(particles_, p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    std::erase(particles_, p);
}
void RenderSystem::Add(LightningBolt* b) {
    AddOnce(bolts_, b);
}
void RenderSystem::Remove(LightningBolt* b) {
    std::erase(bolts_, b);
}

RenderSettings::Values& RenderSystem::settings() {
    const Scene* active = world_ ? world_->activeScene() : nullptr;
    if (settingsStale_ || active != settingsScene_) {
        settingsStale_ = false;
        settingsScene_ = active;
        settings_ = RenderSettings::Values{};
        const Json& all = SceneManager::ActiveSceneSettings();
        if (auto it = all.find("render"); it != all.end()) {
            std::vector<std::string> errors;
            RenderSettings::Values v;
            if (RenderSettings::Parse(*it, v, errors))
                settings_ = std::move(v);
            else
                Log::ErrorFormat("Render settings of scene '{0}': {1}",
                                 active ? active->name() : std::string(), errors[0]);
        }
    }
    return settings_;
}

void RenderSystem::DrawScreenQuad(Color colour) {
    screenQuads_.push_back(colour);
}

void RenderSystem::Present() {
    screenQuads_.clear();
    // Headless clocks run on game time: a paused game freezes its effects too.
    const float dt = Time::deltaTime;
    for (ParticleSystem* p : particles_) p->Simulate(dt);
    for (const Trail& t : trails_) t.trail->Sample(Time::time);
    for (LightningBolt* b : bolts_) b->Tick(dt);
    if (backend_) backend_->Render(*this);
    // Handlers may switch cameras on and off, so walk a copy held by handles.
    cameras_.clear();
    for (Camera* c : Camera::allCameras()) cameras_.push_back(c);
    for (auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c && c->isActiveAndEnabled()) c->onPostRender.Raise(c);
    }
    if (backend_) backend_->Finish(*this);
}

}  // namespace plat
