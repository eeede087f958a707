// Writes a top-down plot of a scene as PNG, so an author sees what the scene holds and where:
//   korvane-sceneplot "Deep Space" docs/deep-space-plot.png [--width 1600]
// The scene is loaded as the game loads it, headless, and stepped a few frames, so what its
// templates and components place (a rig, an asteroid field, a spawner's ships) is in the plot.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FontFace.h"
#include "ScenePlot.h"
#include "core/GameTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Resources.h"
#include "platform/prefs/PrefStore.h"

namespace {

std::vector<std::string> FontFiles() {
    std::vector<std::string> out;
    if (auto doc = plat::Resources::LoadJson("Fonts/Default"); doc && doc->is_object()) {
        auto it = doc->find("regular");
        if (it != doc->end() && it->is_array()) {
            for (const plat::Json& f : *it) {
                if (!f.is_string()) continue;
                const std::string name = f.get<std::string>();
                out.push_back(!name.empty() && name[0] == '/' ? name
                                                              : plat::Resources::Root() + "/Fonts/" + name);
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene, out;
    int width = 1600;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--width" && i + 1 < argc) {
            width = std::atoi(argv[++i]);
        } else if (a == "--help") {
            std::puts("Usage: korvane-sceneplot SCENE OUT.png [--width PIXELS]");
            return 0;
        } else if (scene.empty()) {
            scene = a;
        } else if (out.empty()) {
            out = a;
        } else {
            std::fprintf(stderr, "korvane-sceneplot: unexpected argument %s\n", a.c_str());
            return 2;
        }
    }
    if (scene.empty() || out.empty() || width < 800 || width > 8000) {
        std::fputs("Usage: korvane-sceneplot SCENE OUT.png [--width PIXELS from 800 to 8000]\n", stderr);
        return 2;
    }
    RegisterGameTypes(plat::TypeRegistry::Instance());
    plat::Log::SetEcho(true);
    plat::World world;
    plat::Application::SetHeadless(true);
    // The game's settings and saves are not touched: a fresh folder, removed at the end.
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "korvane-sceneplot-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fputs("korvane-sceneplot: cannot make a temporary folder\n", stderr);
        return 1;
    }
    const std::filesystem::path data = folder;
    plat::Application::SetPersistentDataPath(data.string());
    plat::PrefStore::SetCurrent(plat::PrefStore::OpenOrKeepInMemory((data / "prefs.db").string()));

    auto op = plat::SceneManager::LoadSceneAsync(scene);
    for (int i = 0; i < 2000 && !op->isDone && !op->failed; ++i) world.Step(1.0f / 72.0f);
    int status = 0;
    if (!op->isDone || op->failed) {
        std::fprintf(stderr, "korvane-sceneplot: the scene \"%s\" does not load (see the log above)\n",
                     scene.c_str());
        status = 1;
    } else {
        // Awake and Start have run once these frames are through.
        world.StepFrames(3, 1.0f / 72.0f);
        ScenePlot plot;
        plot.Gather();
        FontFace font;
        std::string why;
        if (!font.Open(FontFiles(), why) || !plot.Write(out, scene, font, width, why)) {
            std::fprintf(stderr, "korvane-sceneplot: %s\n", why.c_str());
            status = 1;
        } else {
            std::printf("korvane-sceneplot: wrote %s\n", out.c_str());
        }
    }
    std::filesystem::remove_all(data, ec);
    return status;
}
