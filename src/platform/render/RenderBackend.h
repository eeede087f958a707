#pragma once
#include <string>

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
    // The last frame drawn and its size, for screenshots; false (with why) when there is none.
    virtual bool FrameSize(int& width, int& height) const {
        width = height = 0;
        return false;
    }
    virtual bool SaveFrame(const std::string& path, std::string& why) const {
        (void)path;
        why = "no frame is drawn";
        return false;
    }
};

}  // namespace plat
