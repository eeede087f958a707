#pragma once
// The desktop front end of one world: its window's events at each frame start (close, resize,
// fullscreen toggle, keyboard, mouse, controllers into the input state) and, once opened, the
// GL renderer behind the world's render system. Game code never sees which back end runs.
#include <memory>
#include <string>

#include "platform/desktop/DesktopWindow.h"
#include "platform/engine/WorldSystem.h"

namespace plat {

class World;
class GlRenderer;
class SdlInput;

class DesktopSystem : public WorldSystem {
public:
    DesktopSystem();
    ~DesktopSystem() override;

    // Opens the window for the world and plugs in its renderer and, when there is a sound device,
    // its sound output; false with why when there is no display or no GL context, and the world
    // stays headless.
    static bool Open(World& world, const DesktopWindow::Options& options, std::string& why);

    int Order() const override { return -200; }  // before the input system takes the injected state
    void Poll() override;

    // The last rendered frame as PNG; false with why when nothing was drawn or the file failed.
    bool SaveScreenshot(const std::string& path, std::string& why) const;
    DesktopWindow* window() const { return window_.get(); }
    const GlRenderer* renderer() const { return renderer_; }

    // The window gained or lost the keyboard focus: told to every active component once per
    // change, as the application's focus.
    void SetFocus(bool focused);
    bool focused() const { return focused_; }

private:
    void SaveScreenshotToDataFolder();

    World* world_ = nullptr;
    bool focused_ = true;

    std::shared_ptr<DesktopWindow> window_;
    std::unique_ptr<SdlInput> input_;
    GlRenderer* renderer_ = nullptr;  // owned by the world's render system
};

}  // namespace plat
