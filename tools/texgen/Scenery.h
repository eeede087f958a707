#pragma once
// The scenery's generated textures: a gas giant's bands and rings, soft nebula clouds, the warp
// tunnel's streaks and an explosion's fireball frames. Each is a small RGBA picture; colour that a
// material can give (the nebula's and the tunnel's tint) is left white so one texture serves many.
#include <string>
#include <vector>

namespace texgen {

struct Rgba {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // rows from v = 0, four bytes a pixel
    Rgba(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}
    void Set(int x, int y, float r, float g, float b, float a);
};

// Four octaves of value noise in 0..1 that repeat every `period` cells; a hash in 0..1 of a cell.
float FbmNoise(float x, float y, int period, unsigned seed);
float Hash01(int x, int y, unsigned seed);

class Scenery {
public:
    static Rgba GasGiantBands();
    static Rgba PlanetRing();
    static Rgba NebulaCloud(unsigned seed);
    static Rgba TunnelStreaks();
    static Rgba ExplosionSheet();
};

}  // namespace texgen
