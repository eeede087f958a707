#pragma once
// A vertex of the geometry the renderer streams each frame (UI, text, lines, trails, particles,
// fades): a position, a colour and a place in the glyph atlas. Untextured geometry keeps the
// default place, the atlas's white corner.
#include "platform/desktop/GlFont.h"

namespace plat {

struct FlatVertex {
    static constexpr float kWhite = 2.0f / GlFont::kAtlasSize;
    float x, y, z;
    float r, g, b, a;
    float u = kWhite, v = kWhite;
};

}  // namespace plat
