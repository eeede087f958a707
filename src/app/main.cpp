// The game: opens the intro scene and runs the frame loop.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "missions/GameTypes.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#if KORVANE_DESKTOP
#include "platform/desktop/DesktopSystem.h"
#endif

namespace {

// The caller picks the stream: stdout when help was asked for, stderr after a bad frame count.
void Usage(std::FILE* to) {
    std::fputs(
        "Usage: korvane [options]\n"
        "  --help            show this text\n"
        "  --headless        no window; run the same frame loop\n"
        "  --screenshot FILE write the last frame as PNG on exit (windowed only)\n"
        "  --frames N        stop after N frames and exit\n"
        "  --scene NAME      start in scene NAME instead of \"Intro\"\n"
        "  --data-dir DIR    where settings, leaderboards, analytics and crash reports live\n"
        "                    (default: $XDG_DATA_HOME/korvane or ~/.local/share/korvane)\n",
        to);
}

// A count of frames: decimal digits only, within a long.
bool ParseCount(const char* s, long& out) {
    // strtol would accept leading blanks and a sign, so " 5" and "-5" are turned away here.
    if (!s || *s < '0' || *s > '9') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would spoil a good
    // number.
    errno = 0;
    out = std::strtol(s, &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Where crash reports go before the data folder is known.
std::string TempFolder() {
    // A TMPDIR that is set but empty counts as unset.
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

// Reads the options, sets up the world, storage and first scene, then steps frames until a quit
// request or the frame limit. Returns 0 after a normal run, 1 when the start scene or the
// screenshot failed, and 2 for a bad command line.
int main(int argc, char** argv) {
    // Before anything else, so a crash anywhere in start-up leaves a report.
    plat::CrashReporter::Install(TempFolder());
    bool headless = false;
    // Negative means no limit. With --frames 0 the main loop is skipped, but the wait for the
    // first scene after it still runs.
    long frames = -1;
    std::string scene = "Intro";
    std::string dataDir;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option. It moves i through the reference, so the
        // loop does not read the value as an option; an option that comes last ends the program
        // with 2.
        auto need = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korvane: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            const char* n = need("a number");
            if (!ParseCount(n, frames)) {
                std::fprintf(stderr, "korvane: --frames needs a number of frames from 0 to %ld, not \"%s\"\n",
                             LONG_MAX, n);
                Usage(stderr);
                return 2;
            }
        } else if (a == "--scene") {
            scene = need("a scene name");
        } else if (a == "--screenshot") {
            screenshot = need("a file name");
        } else if (a == "--data-dir") {
            dataDir = need("a folder");
        } else {
            std::fprintf(stderr, "korvane: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    RegisterGameTypes(plat::TypeRegistry::Instance());
    // Before the window opens: what it warns of (a font that cannot be used) must be seen.
    plat::Log::SetEcho(true);
    plat::World world;
#if KORVANE_DESKTOP
    if (headless) {
        std::fprintf(stderr, "korvane: running headless (--headless)\n");
    } else {
        std::string why;
        if (plat::DesktopSystem::Open(world, {}, why)) {
            std::fprintf(stderr, "korvane: running in a window\n");
        } else {
            std::fprintf(stderr, "korvane: %s; running headless\n", why.c_str());
            // A window that fails to open does not end the game; the flag has to follow, as
            // SetHeadless reads it below.
            headless = true;
        }
    }
#else
    if (!headless) {
        std::fprintf(stderr, "korvane: this build has no window; running headless\n");
        headless = true;
    }
#endif
    plat::Application::SetHeadless(headless);
    plat::Application::SetPersistentDataPath(dataDir.empty() ? plat::Application::DefaultDataPath()
                                                             : dataDir);
    std::error_code ec;
    // With an error_code a failure does not throw, and start-up goes on.
    std::filesystem::create_directories(plat::Application::persistentDataPath(), ec);
    // Reports move out of the temporary folder as soon as the real one is known.
    plat::CrashReporter::SetFolder(plat::Application::persistentDataPath());
    auto store = plat::PrefStore::OpenOrKeepInMemory(plat::Application::persistentDataPath() + "/prefs.db");
    if (!store->notSavedReason().empty())
        std::fprintf(stderr, "korvane: settings will not be saved: %s\n", store->notSavedReason().c_str());
    // The store is given away here, so its reason had to be read first.
    plat::PrefStore::SetCurrent(std::move(store));

    // Added before the load starts, so the first scene is logged too.
    world.sceneLoaded.AddPermanent(
        [](plat::Scene* s) { plat::Log::InfoFormat("Loaded scene {0}", s->name()); });
    // Without its first scene the game has nothing to run: that ends it, with the reason.
    auto op = plat::SceneManager::LoadSceneAsync(scene);
    auto startFailed = [&] {
        std::fprintf(stderr, "korvane: the start scene \"%s\" could not be loaded (see the log above)\n",
                     scene.c_str());
        return 1;
    };
    // Catches a load that has failed by the time the call returns, before any frame runs.
    if (op->failed) return startFailed();
    // A later load that fails keeps the current scene: only the first one is watched.
    auto firstSceneFailed = [&] {
        if (!op) return false;
        if (op->failed) return true;
        // Dropping op marks the first scene as loaded; from then on this check returns false.
        if (op->isDone) op.reset();
        return false;
    };

    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration<double>(1.0 / plat::Application::targetFrameRate);
    auto last = Clock::now();
    for (long n = 0; frames < 0 || n < frames; ++n) {
        if (plat::Application::quitRequested()) break;
        if (frames >= 0) {
            // A counted run uses a fixed step and does not sleep, so N frames cover the same game
            // time on a fast or a slow machine: at a rate of 60, 300 frames make 5 s.
            world.Step(1.0f / float(plat::Application::targetFrameRate));
            if (firstSceneFailed()) return startFailed();
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world.Step(dt);
        if (firstSceneFailed()) return startFailed();
        // Counted from the start of the frame, so the time spent in Step is part of it. After a
        // slow frame this returns at once, and the next dt carries the real time.
        std::this_thread::sleep_until(now + frameTime);
    }
    // A run shorter than the first load still tells whether the scene could load.
    for (int n = 0; op && n < 600 && !plat::Application::quitRequested(); ++n) {
        if (firstSceneFailed()) return startFailed();
        // The check above may just have dropped op, and then no further step is needed.
        if (op) world.Step(1.0f / float(plat::Application::targetFrameRate));
    }
    // The last step of the loop may have brought the failure, after the check inside it.
    if (firstSceneFailed()) return startFailed();
    world.SendApplicationQuit();
    int rc = 0;
    if (!screenshot.empty()) {
#if KORVANE_DESKTOP
        std::string why;
        // Without a window there is no such system and why stays empty, hence the fixed text
        // below.
        auto* desktop = world.FindSystem<plat::DesktopSystem>();
        if (!desktop || !desktop->SaveScreenshot(screenshot, why)) {
            std::fprintf(stderr, "korvane: no screenshot: %s\n", desktop ? why.c_str() : "no window");
            // A lost screenshot changes only the exit code; the run itself has already ended
            // normally.
            rc = 1;
        }
#else
        std::fprintf(stderr, "korvane: no screenshot: this build has no window\n");
        rc = 1;
#endif
    }
    return rc;
}
