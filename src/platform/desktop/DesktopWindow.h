#pragma once
// The game's window with its OpenGL 3.3 core context. Owns the SDL video subsystem while open;
// several windows may exist, each keeps SDL alive for itself.
#include <memory>
#include <string>

namespace plat {

class DesktopWindow {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool visible = true;
    };
    // nullptr with the reason in why when there is no display or no GL 3.3 context.
    static std::unique_ptr<DesktopWindow> Open(const Options& options, std::string& why);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Makes this window's context the one GL calls go to.
    void MakeCurrent();
    void Swap();
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Size of the drawable area in pixels (differs from the window size on high-density screens).
    int pixelWidth() const;
    int pixelHeight() const;
    unsigned id() const { return id_; }

private:
    DesktopWindow() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    unsigned id_ = 0;
    bool fullscreen_ = false;
};

}  // namespace plat
