/*
 * Keeps the rosters of visible things and drives the end of the frame. Components add and remove
 * themselves as they are enabled and disabled. Present then advances the effect clocks, lets the
 * backend draw, raises the cameras' post-render events and lets the backend finish. Scene render
 * settings are loaded lazily, on the first settings() call after a scene change.
 */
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
RenderSystem::RenderSystem() {
    world_ = World::CurrentOrNull();
    // Loading a scene forces a reread even if the active pointer compares equal, since a new scene
    // can reuse a freed one's address.
    if (world_) sceneToken_ = world_->sceneLoaded.Add([this](Scene*) { settingsStale_ = true; });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(Renderer* r) {
    // The type is tested once here, so Present can use a plain static_cast on the entries of
    // trails_.
    if (renderers_.Add(r) && dynamic_cast<TrailRenderer*>(r)) trails_.Add(r);
}
void RenderSystem::Remove(Renderer* r) {
    // By the base's own places: r may be half destroyed already.
    renderers_.Remove(r);
    trails_.Remove(r);
}
void RenderSystem::Add(ParticleSystem* p) {
    particles_.Add(p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    particles_.Remove(p);
}
void RenderSystem::Add(LightningBolt* b) {
    bolts_.Add(b);
}
void RenderSystem::Remove(LightningBolt* b) {
    bolts_.Remove(b);
}

RenderSettings::Values& RenderSystem::settings() {
    const Scene* active = world_ ? world_->activeScene() : nullptr;
    if (settingsStale_ || active != settingsScene_) {
        // Marked as done before parsing, so a faulty block is logged once and not on each call;
        // the scene then runs on the defaults set below.
        settingsStale_ = false;
        settingsScene_ = active;
        settings_ = RenderSettings::Values{};
        const Json& all = SceneManager::ActiveSceneSettings();
        if (auto it = all.find("render"); it != all.end()) {
            std::vector<std::string> errors;
            // Parsed into a local, so a block that fails halfway leaves no partial values behind.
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
    // Last frame's quads stay readable until here. New ones arrive from the post-render handlers
    // below and are there for Finish, so clearing any later would lose them.
    screenQuads_.clear();
    // Headless clocks run on game time: a paused game freezes its effects too.
    const float dt = Time::deltaTime;
    // By index, skipping any that leave meanwhile.
    const auto& particles = particles_.items();
    for (size_t i = 0; i < particles.size(); ++i) {
        if (ParticleSystem* p = particles[i]) p->Simulate(dt);
    }
    const auto& trails = trails_.items();
    for (size_t i = 0; i < trails.size(); ++i) {
        if (Renderer* t = trails[i]) static_cast<TrailRenderer*>(t)->Sample(Time::time);
    }
    const auto& bolts = bolts_.items();
    for (size_t i = 0; i < bolts.size(); ++i) {
        if (LightningBolt* b = bolts[i]) b->Tick(dt);
    }
    if (backend_) backend_->Render(*this);
    // Handlers may switch cameras on and off, so walk a copy held by handles.
    cameras_.clear();
    for (Camera* c : Camera::allCameras()) cameras_.push_back(c);
    for (auto& ref : cameras_) {
        Camera* c = ref.get();
        // An earlier handler may have destroyed or disabled this camera, so both are checked just
        // before the event.
        if (c && c->isActiveAndEnabled()) c->onPostRender.Raise(c);
    }
    if (backend_) backend_->Finish(*this);
}

}  // namespace plat
