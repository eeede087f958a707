// Scene files: parse and build one from the input, then throw it away. Any crash, hang or
// sanitizer report is a finding; load errors are the expected outcome for most inputs.
// Needs platform_engine (and, for component types to build, the platform and game libraries
// linked whole, since types register themselves from static objects).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Json.h"
#include "platform/engine/LoadContext.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::World world;
    plat::Json doc;
    std::string why;
    if (!plat::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), doc, why)) return 0;
    plat::LoadContext ctx("scenes/Fuzz.json");
    std::vector<std::unique_ptr<plat::GameObject>> roots;
    plat::Json settings;
    plat::SceneBuilder::BuildScene(doc, ctx, roots, &settings);
    plat::SceneBuilder::DeleteTrees(roots);
    return 0;
}
