/*
 * Keeps a small set of settings and flags per world, so two worlds in one process can differ in
 * data path, quit request, headless mode and reachability.
 */
#include "platform/engine/Application.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "platform/engine/PerWorld.h"

namespace plat {
namespace {
struct State {
    std::string dataPath;
    bool quit = false;
    bool headless = true;
    bool reachable = true;
};
const PerWorld<State> state;
State& S() {
    return state.get();
}
}  // namespace

std::string Application::DefaultDataPath() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Without a usable
    // HOME either, the folder is relative to the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/korvane";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/korvane";
    return "korvane-data";
}

const std::string& Application::persistentDataPath() {
    // Filled in on first read; setting an empty path brings the default back.
    if (S().dataPath.empty()) S().dataPath = DefaultDataPath();
    return S().dataPath;
}

void Application::SetPersistentDataPath(std::string dir) {
    S().dataPath = std::move(dir);
}
void Application::Quit() {
    // Only raises a flag, which stays up until ResetQuit.
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}
void Application::ResetQuit() {
    S().quit = false;
}
bool Application::isHeadless() {
    return S().headless;
}
void Application::SetHeadless(bool h) {
    S().headless = h;
}
bool Application::internetReachable() {
    return S().reachable;
}
void Application::SetInternetReachable(bool r) {
    S().reachable = r;
}

std::string Application::deviceModel() {
    utsname u{};
    // Gives, for example, "Linux x86_64".
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "Desktop";
}

}  // namespace plat
