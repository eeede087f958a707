#pragma once
// What draws a frame. Headless there is none; the desktop build plugs its GL renderer in here.
namespace plat {

class RenderSystem;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Once per frame after LateUpdate, with everything the world has to show.
    virtual void Render(const RenderSystem& frame) = 0;
};

}  // namespace plat
