#pragma once
// The world's visible things: enabled renderers, particle systems and lightning bolts, the
// current render and quality settings, and the frame's end for cameras. Headless it keeps the
// clocks of particles, trails and bolts and raises each camera's post-render event.
#include <memory>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/Roster.h"
#include "platform/engine/WorldSystem.h"
#include "platform/math/Color.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace plat {

class Camera;
class Scene;
class TrailRenderer;

class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(LightningBolt* b);
    void Remove(LightningBolt* b);
    // In the order they were enabled.
    const std::vector<Renderer*>& renderers() const { return renderers_.items(); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items(); }
    const std::vector<LightningBolt*>& lightningBolts() const { return bolts_.items(); }

    // The active scene's render settings (read from its file when it became active).
    RenderSettings::Values& settings();
    int antiAliasing = 0;
    int masterTextureLimit = 0;

    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    // Takes the backend out, so the world runs headless until it is set again.
    std::unique_ptr<RenderBackend> ReleaseBackend() { return std::move(backend_); }
    // The backend drawing the frames; none headless.
    const RenderBackend* backend() const { return backend_.get(); }

    // Immediate drawing from a camera's post-render handler: a quad over the whole view in one
    // colour (fades). Drawn over everything else of this frame, in the order asked; headless the
    // list is kept for the frame and then dropped.
    void DrawScreenQuad(Color colour);
    const std::vector<Color>& screenQuads() const { return screenQuads_; }

    void Present() override;

private:
    Roster<Renderer, &Renderer::renderSlot_> renderers_;
    Roster<Renderer, &Renderer::trailSlot_> trails_;  // the trail renderers among them
    Roster<ParticleSystem, &ParticleSystem::renderSlot_> particles_;
    Roster<LightningBolt, &LightningBolt::renderSlot_> bolts_;
    std::vector<Ref<Camera>> cameras_;
    RenderSettings::Values settings_;
    const Scene* settingsScene_ = nullptr;
    bool settingsStale_ = true;
    class World* world_ = nullptr;
    Subscription sceneToken_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Color> screenQuads_;
};

}  // namespace plat
