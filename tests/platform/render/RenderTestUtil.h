#pragma once
// Small helpers shared by the render tests.
#include <cstdint>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/scene/SceneBuilder.h"

namespace rendertest {

// The first 24 bytes of a PNG of the given size: all a texture reads.
inline std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
    }
    return s;
}

// Builds and activates a scene from JSON; the load errors, empty when it loaded.
inline std::string Activate(const char* doc) {
    plat::LoadContext ctx("scenes/Test.json");
    std::vector<std::unique_ptr<plat::GameObject>> roots;
    plat::SceneBuilder::BuildScene(plat::Json::parse(doc), ctx, roots, nullptr);
    if (!ctx.ok()) {
        plat::SceneBuilder::DeleteTrees(roots);
        return ctx.AllErrors();
    }
    plat::World::Current().ActivateScene(std::make_unique<plat::Scene>("Test"), std::move(roots));
    return "";
}

}  // namespace rendertest
