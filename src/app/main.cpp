// The game: opens the intro scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/GameTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"

namespace {

void Usage() {
    std::puts(
        "Usage: korvane [options]\n"
        "  --help            show this text\n"
        "  --headless        no window; run the same frame loop\n"
        "  --frames N        stop after N frames and exit\n"
        "  --scene NAME      start in scene NAME instead of \"Intro\"\n"
        "  --data-dir DIR    where settings, leaderboards, analytics and crash reports live\n"
        "                    (default: $XDG_DATA_HOME/korvane or ~/.local/share/korvane)");
}

bool ParseInt(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    std::string scene = "Intro";
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto need = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korvane: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            if (!ParseInt(need("a number"), frames)) {
                std::fprintf(stderr, "korvane: --frames needs a number\n");
                return 2;
            }
        } else if (a == "--scene") {
            scene = need("a scene name");
        } else if (a == "--data-dir") {
            dataDir = need("a folder");
        } else {
            std::fprintf(stderr, "korvane: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (!headless) {
        std::fprintf(stderr, "korvane: this build has no window; running headless\n");
        headless = true;
    }
    RegisterGameTypes(plat::TypeRegistry::Instance());
    plat::World world;
    plat::Application::SetHeadless(headless);
    plat::Application::SetPersistentDataPath(dataDir.empty() ? plat::Application::DefaultDataPath()
                                                             : dataDir);
    std::error_code ec;
    std::filesystem::create_directories(plat::Application::persistentDataPath(), ec);
    plat::Log::SetEcho(true);
    plat::PrefStore::SetCurrent(plat::PrefStore::Open(plat::Application::persistentDataPath() + "/prefs.db"));

    world.sceneLoaded.AddPermanent(
        [](plat::Scene* s) { plat::Log::InfoFormat("Loaded scene {0}", s->name()); });
    auto op = plat::SceneManager::LoadSceneAsync(scene);
    if (op->failed) return 1;

    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration<double>(1.0 / plat::Application::targetFrameRate);
    auto last = Clock::now();
    for (long n = 0; frames < 0 || n < frames; ++n) {
        if (plat::Application::quitRequested()) break;
        if (frames >= 0) {
            world.Step(1.0f / float(plat::Application::targetFrameRate));
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world.Step(dt);
        std::this_thread::sleep_until(now + frameTime);
    }
    world.SendApplicationQuit();
    return 0;
}
