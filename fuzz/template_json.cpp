// Template files: the input is written as templates/Fuzz.json (beside Other.json, which
// instantiates Fuzz, so cycles through two files are reachable), compiled into the world's
// prototype and instantiated. Any crash, hang or sanitizer report is a finding.
// Needs the game library, whose component types it registers first.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "missions/GameTypes.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

namespace {

const std::string& ContentDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
        std::string made = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        std::filesystem::create_directories(made + "/templates");
        std::ofstream(made + "/templates/Other.json")
            << R"({"name": "Other", "children": [{"template": "Fuzz"}]})";
        plat::Content::SetDir(made);
        return made;
    }();
    return dir;
}

}  // namespace

// The component types scenes name, registered once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes(plat::TypeRegistry::Instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = ContentDir();
    std::ofstream(dir + "/templates/Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    plat::World world;
    if (plat::Templates::Prototype("Fuzz")) {
        if (plat::GameObject* go = plat::Instantiate("Fuzz")) plat::DestroyImmediate(go);
    }
    if (plat::GameObject* go = plat::Instantiate("Other")) plat::DestroyImmediate(go);
    return 0;
}
