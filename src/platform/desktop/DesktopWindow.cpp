/*
 * Creates an SDL window with an OpenGL context and ties both to one object's lifetime. Open
 * acquires the video subsystem, the window and the context in that order, and each failure
 * releases what was acquired before it. On success the object takes over all three, and its
 * destructor releases them in reverse. The other methods forward to SDL and expect an object that
 * came from Open.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace plat {
namespace {
// The header stores the handles as void pointers, so its users need no SDL headers; this restores
// the type.
SDL_Window* Win(void* w) {
    return static_cast<SDL_Window*>(w);
}
}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options& options, std::string& why) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset. SDL has not been started yet, so this exit
    // has nothing to undo.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    // SDL counts these calls, so each success needs one matching quit: on the failure paths below,
    // or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // The attributes apply to windows and contexts created afterwards, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow("Korvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
    if (!w) {
        why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The version is reported as ten times the major plus the minor number, so 33 means 3.3. The
    // query needs a current context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) {
        why = "OpenGL 3.3 is not available";
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Vsync where the driver has it; adaptive first, so a missed frame tears instead of halving.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // The game draws its own cursor on the panel it moves over, from the mouse's motion; the
    // system's pointer would be a second one that does not match it (it shows again outside).
    SDL_ShowCursor(SDL_DISABLE);
    // The constructor is private, which rules out make_unique. Once the handles are stored, the
    // destructor is responsible for cleaning up.
    std::unique_ptr<DesktopWindow> out(new DesktopWindow());
    out->window_ = w;
    out->context_ = ctx;
    out->id_ = SDL_GetWindowID(w);
    out->fullscreen_ = options.fullscreen;
    return out;
}

DesktopWindow::~DesktopWindow() {
    // The context goes before its window, and both before the subsystem they depend on.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Win(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_));
}

void DesktopWindow::Swap() {
    SDL_GL_SwapWindow(Win(window_));
}

void DesktopWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop flavour covers the screen without changing its video mode; 0 returns to an
    // ordinary window.
    SDL_SetWindowFullscreen(Win(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int DesktopWindow::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Win(window_), &w, &h);
    return w;
}

int DesktopWindow::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Win(window_), &w, &h);
    return h;
}

}  // namespace plat
