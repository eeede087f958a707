/*
 * Joins a desktop window to a world. Open builds the window and renderer, then registers them
 * together with input, sound and microphone; Poll drains the SDL event queue into the input state
 * and acts on quit, focus and shortcut keys. Before a successful Open there is no window, and Poll
 * returns at once. The renderer belongs to the render system, and this class keeps a plain pointer
 * to it for screenshots.
 */
#include "platform/desktop/DesktopSystem.h"

#include <SDL.h>

#include <ctime>

#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SdlAudioOutput.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlMicrophone.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"

namespace plat {

// Defined here because the header merely forward-declares SdlInput, and destroying the unique_ptr
// to it needs the complete type.
DesktopSystem::DesktopSystem() = default;
DesktopSystem::~DesktopSystem() = default;

bool DesktopSystem::Open(World& world, const DesktopWindow::Options& options, std::string& why) {
    std::shared_ptr<DesktopWindow> window = DesktopWindow::Open(options, why);
    if (!window) return false;
    auto renderer = std::make_unique<GlRenderer>(window);
    // The world is untouched up to this point, so a failure simply releases the window and
    // renderer.
    if (!renderer->ok(why)) return false;
    DesktopSystem& self = world.System<DesktopSystem>();
    self.world_ = &world;
    self.window_ = window;
    // The plain pointer has to be taken before the move into the render system below, which
    // empties the local unique_ptr.
    self.renderer_ = renderer.get();
    self.input_ = std::make_unique<SdlInput>();
    world.System<RenderSystem>().SetBackend(std::move(renderer));
    // No sound device is no reason to stay headless: the game plays on silent.
    std::string noSound;
    if (!SdlAudioOutput::Open(world, noSound)) Log::Info(noSound + "; playing without sound");
    SdlMicrophone::Install(world);
    return true;
}

void DesktopSystem::Poll() {
    if (!window_) return;
    InputSystem& input = InputSystem::Current();
    // Read once, so each event of this batch is given the same height even if one of them toggles
    // fullscreen.
    const int height = window_->pixelHeight();
    input_->BeginFrame(input);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input_->Handle(e, input, height);
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                // An event for another window leaves just the switch; the loop goes on with the
                // next event.
                if (e.window.windowID != window_->id()) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
                // The window's keyboard focus is the application's focus.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
                break;
            case SDL_KEYDOWN:
                // Holding a key sends repeats, which would flip the mode back and forth.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_->ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat)
                    window_->ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) SaveScreenshotToDataFolder();
                break;
            default:
                break;
        }
    }
    input_->EndFrame(input);
}

void DesktopSystem::SetFocus(bool focused) {
    // A repeated state is dropped. The flag starts as true, so a focus gain right after opening
    // sends nothing; the first message is a loss.
    if (focused == focused_ || !world_) return;
    focused_ = focused;
    world_->SendApplicationFocus(focused);
}

void DesktopSystem::SaveScreenshotToDataFolder() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The stamp is in UTC. It takes 15 characters and a terminator, well within the buffer.
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string path = Application::persistentDataPath() + "/Screenshot-" + stamp + ".png";
    std::string why;
    if (renderer_ && renderer_->SaveScreenshot(path, why))
        Log::InfoFormat("Saved screenshot {0}", path);
    else
        Log::WarningFormat("No screenshot: {0}", why);
}

bool DesktopSystem::SaveScreenshot(const std::string& path, std::string& why) const {
    if (!renderer_) {
        why = "no window";
        return false;
    }
    return renderer_->SaveScreenshot(path, why);
}

}  // namespace plat
