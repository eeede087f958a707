#pragma once
// A vertex of the untextured geometry the renderer streams each frame (UI, lines, trails,
// particles, fades): a position and a colour.
namespace plat {

struct FlatVertex {
    float x, y, z;
    float r, g, b, a;
};

}  // namespace plat
