// Scene files: parse and build one from the input, then throw it away. Any crash, hang or
// sanitizer report is a finding; load errors are the expected outcome for most inputs.
// Needs the game library, whose component types it registers first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>
#include <vector>

#include "missions/GameTypes.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

// The component types scenes name, registered once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes(plat::TypeRegistry::Instance());
    return 0;
}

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
