// Writes the game's generated textures as PNG into a folder (by default the shipped one), so an
// artist can replace any of them with a painted file under the same name. The radar's markers are
// white shapes on clear, so each material's colour tints them; arrows point along +u (right),
// the way the radar turns a marker at no roll.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BriefingImages.h"
#include "Scenery.h"
#include "StarMaps.h"

namespace {

constexpr int kSize = 64;  // one marker frame; small on screen, so small here
constexpr int kSamples = 4;  // per pixel side, for smooth edges

// Whether a point of the frame is inside, both coordinates in [-1, 1] with y up.
using Shape = std::function<bool(float x, float y)>;

struct Image {
    int width, height;
    std::vector<unsigned char> rgba;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}

    // Fills frame `f` (frames side by side) with the shape, white with coverage as alpha.
    void Frame(int f, const Shape& inside) {
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float x = (float(px) + (float(sx) + 0.5f) / kSamples) / kSize * 2 - 1;
                        const float y = 1 - (float(py) + (float(sy) + 0.5f) / kSamples) / kSize * 2;
                        hits += inside(x, y) ? 1 : 0;
                    }
                }
                unsigned char* p = &rgba[(size_t(py) * size_t(width) + size_t(f * kSize + px)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(std::lround(255.0f * float(hits) / (kSamples * kSamples)));
            }
        }
    }
};

// Four corner brackets of a square of half-size `half`, arms `arm` long and `thick` wide.
bool Brackets(float x, float y, float half, float arm, float thick) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax > half || ay > half) return false;
    const bool onV = ax > half - thick && ay > half - arm;
    const bool onH = ay > half - thick && ax > half - arm;
    return onV || onH;
}

// A triangle pointing right (+x): apex at (tip, 0), base at x = back, half-height `half`.
bool Arrow(float x, float y, float back, float tip, float half) {
    if (x < back || x > tip) return false;
    return std::fabs(y) <= half * (tip - x) / (tip - back);
}

bool Chevron(float x, float y) {
    // The outline of the arrow: inside the big one, outside one shrunk towards its back.
    return Arrow(x, y, -0.7f, 0.8f, 0.75f) && !Arrow(x, y, -0.7f, 0.35f, 0.45f);
}

bool Write(const std::string& folder, const std::string& name, const Image& img) {
    const std::string path = folder + "/" + name + ".png";
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        std::fprintf(stderr, "korvane-texgen: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %dx%d\n", name.c_str(), img.width, img.height);
    return true;
}

bool WriteRgba(const std::string& folder, const std::string& name, const texgen::Rgba& img) {
    const std::string path = folder + "/" + name + ".png";
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4)) {
        std::fprintf(stderr, "korvane-texgen: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %dx%d\n", name.c_str(), img.width, img.height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::string(KORVANE_CONTENT_DIR) + "/resources/Textures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // Over a target in view: brackets round it, its middle left clear so the target shows.
    Image onscreen(kSize, kSize);
    onscreen.Frame(0, [](float x, float y) { return Brackets(x, y, 0.9f, 0.4f, 0.14f); });
    // At the rim, pointing the way to turn: an open arrow, and a solid one for the selected target.
    Image offscreen(kSize, kSize);
    offscreen.Frame(0, Chevron);
    Image selected(kSize, kSize);
    selected.Frame(0, [](float x, float y) { return Arrow(x, y, -0.7f, 0.8f, 0.75f); });
    // Locking on: eight frames side by side, the brackets closing in as the lock builds; the last
    // (locked) frame adds a solid diamond in the middle.
    Image locking(kSize * 8, kSize);
    for (int f = 0; f < 8; ++f) {
        const float half = 0.95f - 0.05f * float(std::min(f, 7));
        const bool locked = f == 7;
        locking.Frame(f, [half, locked](float x, float y) {
            return Brackets(x, y, half, 0.35f, 0.12f) || (locked && std::fabs(x) + std::fabs(y) < 0.3f);
        });
    }
    const bool ok = Write(folder, "RadarOnscreen", onscreen) && Write(folder, "RadarOffscreen", offscreen) &&
                    Write(folder, "RadarSelectedOffscreen", selected) && Write(folder, "RadarLocking", locking);
    using texgen::Scenery;
    const bool scenery = WriteRgba(folder, "GasGiantBands", Scenery::GasGiantBands()) &&
                         WriteRgba(folder, "PlanetRing", Scenery::PlanetRing()) &&
                         WriteRgba(folder, "NebulaCloud1", Scenery::NebulaCloud(1)) &&
                         WriteRgba(folder, "NebulaCloud2", Scenery::NebulaCloud(2)) &&
                         WriteRgba(folder, "TunnelStreaks", Scenery::TunnelStreaks()) &&
                         WriteRgba(folder, "ExplosionSheet", Scenery::ExplosionSheet());
    // The star maps and their icons go under resources/Maps (or the second argument), read from
    // the maps' data beside them; the briefing's highlight ring under resources/Briefing.
    const std::string maps = argc > 2 ? argv[2] : std::string(KORVANE_CONTENT_DIR) + "/resources/Maps";
    std::filesystem::create_directories(maps + "/Icons", ec);
    std::filesystem::create_directories(maps + "/../Briefing", ec);
    using texgen::StarMaps;
    bool starMaps = true;
    for (const StarMaps::System& s : StarMaps::Systems()) {
        const std::vector<float> places = StarMaps::Positions(maps + "/" + s.mapFile + ".json");
        if (places.empty()) std::fprintf(stderr, "korvane-texgen: no places read for %s\n", s.mapFile.c_str());
        starMaps = WriteRgba(maps, s.name, StarMaps::Background(s, places)) && starMaps;
    }
    starMaps = starMaps && WriteRgba(maps + "/Icons", "Station", StarMaps::StationIcon()) &&
               WriteRgba(maps + "/Icons", "HyperGate", StarMaps::HyperGateIcon()) &&
               WriteRgba(maps + "/Icons", "GasGiant", StarMaps::GasGiantIcon()) &&
               WriteRgba(maps + "/Icons", "Asteroids", StarMaps::AsteroidsIcon()) &&
               WriteRgba(maps + "/Icons", "IceField", StarMaps::IceFieldIcon()) &&
               WriteRgba(maps + "/Icons", "YouAreHere", StarMaps::YouAreHere()) &&
               WriteRgba(maps + "/../Briefing", "Highlight", StarMaps::HighlightRing());
    // The briefing's pictures, under resources/Briefing/Images.
    std::filesystem::create_directories(maps + "/../Briefing/Images", ec);
    bool pictures = true;
    for (const texgen::BriefingImages::Picture& p : texgen::BriefingImages::All())
        pictures = WriteRgba(maps + "/../Briefing/Images", p.name, p.image) && pictures;
    return ok && scenery && starMaps && pictures ? 0 : 1;
}
