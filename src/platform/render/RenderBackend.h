#pragma once
// What draws a frame. Headless there is none; the desktop build plugs its GL renderer in here.
namespace plat {

class RenderSystem;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Once per frame after LateUpdate, with everything the world has to show.
    virtual void Render(const RenderSystem& frame) = 0;
    // After the cameras' post-render handlers: the screen quads they asked for go over the frame,
    // and the frame is shown.
    virtual void Finish(const RenderSystem& frame) = 0;
};

}  // namespace plat
