#include "StarMaps.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace texgen {
namespace {

constexpr int kMapSize = 512;  // the projection shows it about 500 pixels high at most
constexpr int kIconSize = 64;  // icons show at 40 to 60 pixels
constexpr int kSamples = 4;    // per pixel side, for smooth icon edges

float Clamp01(float x) {
    return std::min(1.0f, std::max(0.0f, x));
}

struct Colour {
    float r, g, b;
};

// An icon from a colouring of the square [-1, 1]^2 (y up): colour and coverage at a point, the
// coverage averaged over sub-samples for smooth edges.
using Paint = std::function<float(float x, float y, Colour& c)>;

Rgba Icon(const Paint& paint) {
    Rgba img(kIconSize, kIconSize);
    for (int py = 0; py < kIconSize; ++py) {
        for (int px = 0; px < kIconSize; ++px) {
            float cover = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (float(px) + (float(sx) + 0.5f) / kSamples) / kIconSize * 2 - 1;
                    const float y = 1 - (float(py) + (float(sy) + 0.5f) / kSamples) / kIconSize * 2;
                    Colour c{1, 1, 1};
                    const float a = Clamp01(paint(x, y, c));
                    cover += a;
                    r += c.r * a;
                    g += c.g * a;
                    b += c.b * a;
                }
            }
            const float n = kSamples * kSamples;
            const float k = cover > 0 ? 1 / cover : 0;
            // Rows from the top, as PNG stores them.
            img.Set(px, py, r * k, g * k, b * k, cover / n);
        }
    }
    return img;
}

float Ring(float x, float y, float radius, float half) {
    return std::fabs(std::hypot(x, y) - radius) < half ? 1.0f : 0.0f;
}
float Disc(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) < radius ? 1.0f : 0.0f;
}

}  // namespace

const std::vector<StarMaps::System>& StarMaps::Systems() {
    // Colours chosen to tell the systems apart at a glance: Vespera's white star in blue dust,
    // Juniper's orange star in rust and violet, Fringar's red dwarf in thin green, the Senria
    // nebula's magenta clouds with no star in view.
    static const std::vector<System> systems = {
        {"Vespera", "Vespera Map", {1.0f, 0.95f, 0.8f}, {0.25f, 0.4f, 0.8f}, 0.45f, 3},
        {"Juniper", "Juniper Map", {1.0f, 0.62f, 0.25f}, {0.6f, 0.3f, 0.55f}, 0.5f, 7},
        {"Fringar", "Fringar Map", {1.0f, 0.35f, 0.2f}, {0.25f, 0.6f, 0.45f}, 0.3f, 11},
        {"Senria Nebula", "Senria Nebula Map", {0, 0, 0}, {0.75f, 0.3f, 0.7f}, 1.0f, 19},
    };
    return systems;
}

std::vector<float> StarMaps::Positions(const std::string& mapFile) {
    std::vector<float> out;
    std::ifstream in(mapFile);
    if (!in) return out;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (!j.is_object() || !j.contains("locations")) return out;
    for (const auto& l : j["locations"]) {
        if (!l.contains("position") || l["position"].size() != 2) continue;
        out.push_back(l["position"][0].get<float>());
        out.push_back(l["position"][1].get<float>());
    }
    return out;
}

Rgba StarMaps::Background(const System& s, const std::vector<float>& positions) {
    Rgba img(kMapSize, kMapSize);
    const bool hasSun = s.sun[0] + s.sun[1] + s.sun[2] > 0;
    for (int py = 0; py < kMapSize; ++py) {
        for (int px = 0; px < kMapSize; ++px) {
            // Map coordinates, y up; rows are written from the top.
            const float x = (float(px) + 0.5f) / kMapSize * 2 - 1;
            const float y = 1 - (float(py) + 0.5f) / kMapSize * 2;
            const float r = std::hypot(x, y);
            // Deep blue-black, a shade lighter in the middle.
            float cr = 0.02f + 0.02f * (1 - r), cg = 0.03f + 0.02f * (1 - r), cb = 0.07f + 0.03f * (1 - r);
            // Dust: soft noise, thickest away from the star.
            const float n = FbmNoise(float(px) / 96, float(py) / 96, 64, s.seed);
            const float dust = Clamp01((n - 0.42f) * 2.5f) * s.dustAmount * (hasSun ? Clamp01(r * 1.4f) : 1);
            cr += s.dust[0] * dust * 0.45f;
            cg += s.dust[1] * dust * 0.45f;
            cb += s.dust[2] * dust * 0.45f;
            // Stars: a few per hundred pixels, of mixed brightness.
            const float h = Hash01(px, py, s.seed * 31 + 1);
            if (h > 0.9965f) {
                const float b = 0.35f + 0.65f * Hash01(px, py, s.seed * 17 + 5);
                cr += b;
                cg += b;
                cb += b * 1.05f;
            }
            // A faint grid every quarter of the map, so the eye can judge positions.
            const float gx = std::fabs(x * 4 - std::round(x * 4)), gy = std::fabs(y * 4 - std::round(y * 4));
            if (gx < 0.012f || gy < 0.012f) {
                cr += 0.035f;
                cg += 0.05f;
                cb += 0.07f;
            }
            // The star with its glow, and the orbits its places lie on.
            if (hasSun) {
                const float glow = std::exp(-r * r * 90) * 1.4f + std::exp(-r * 9) * 0.35f;
                cr += s.sun[0] * glow;
                cg += s.sun[1] * glow;
                cb += s.sun[2] * glow;
                for (size_t i = 0; i + 1 < positions.size(); i += 2) {
                    const float orbit = std::hypot(positions[i], positions[i + 1]);
                    const float d = std::fabs(r - orbit) * kMapSize / 2;  // in pixels
                    const float line = Clamp01(1.2f - d) * 0.16f;
                    cr += line * 0.6f;
                    cg += line * 0.8f;
                    cb += line;
                }
            }
            img.Set(px, py, cr, cg, cb, 1);
        }
    }
    return img;
}

Rgba StarMaps::StationIcon() {
    // Cyan: a ring with four spokes to a hub, the station seen from above.
    return Icon([](float x, float y, Colour& c) {
        c = {0.45f, 0.95f, 1.0f};
        const float ring = Ring(x, y, 0.62f, 0.13f);
        const float spokes =
            (std::fabs(x) < 0.08f || std::fabs(y) < 0.08f) && std::hypot(x, y) < 0.62f ? 1.0f : 0.0f;
        const float hub = Disc(x, y, 0, 0, 0.22f);
        return std::max({ring, spokes, hub});
    });
}

Rgba StarMaps::HyperGateIcon() {
    // Amber: a thick ring broken at four points, with a bright core, the gate's mouth.
    return Icon([](float x, float y, Colour& c) {
        c = {1.0f, 0.75f, 0.25f};
        const float angle = std::atan2(y, x);
        const bool gap = std::fabs(std::sin(angle * 2)) < 0.18f;
        const float ring = gap ? 0 : Ring(x, y, 0.66f, 0.2f);
        if (Disc(x, y, 0, 0, 0.2f) > 0) c = {1.0f, 0.95f, 0.75f};
        return std::max(ring, Disc(x, y, 0, 0, 0.2f));
    });
}

Rgba StarMaps::GasGiantIcon() {
    // An orange-banded disc with a pale tilted ring in front of it.
    return Icon([](float x, float y, Colour& c) {
        const float ry = (y - x * 0.3f) * 3.2f;
        const bool onRing =
            std::fabs(std::hypot(x, ry) - 0.86f) < 0.08f && (ry < 0 || std::hypot(x, y) > 0.5f);
        if (onRing) {
            c = {0.95f, 0.88f, 0.7f};
            return 1.0f;
        }
        if (std::hypot(x, y) < 0.5f) {
            const float band = 0.5f + 0.5f * std::sin(y * 18);
            c = {0.95f - 0.15f * band, 0.6f - 0.15f * band, 0.3f - 0.1f * band};
            return 1.0f;
        }
        return 0.0f;
    });
}

Rgba StarMaps::AsteroidsIcon() {
    // Brown-grey rocks of several sizes.
    return Icon([](float x, float y, Colour& c) {
        c = {0.75f, 0.66f, 0.55f};
        const float rocks[][3] = {{-0.35f, 0.3f, 0.28f},  {0.35f, 0.4f, 0.2f},   {0.1f, -0.2f, 0.32f},
                                  {-0.5f, -0.45f, 0.16f}, {0.6f, -0.35f, 0.14f}, {-0.05f, 0.7f, 0.12f}};
        float a = 0;
        for (const auto& r : rocks) a = std::max(a, Disc(x, y, r[0], r[1], r[2]));
        return a;
    });
}

Rgba StarMaps::IceFieldIcon() {
    // Pale blue crystal shards: three diamonds.
    return Icon([](float x, float y, Colour& c) {
        c = {0.75f, 0.92f, 1.0f};
        auto shard = [&](float cx, float cy, float w, float h) {
            return std::fabs(x - cx) / w + std::fabs(y - cy) / h < 1 ? 1.0f : 0.0f;
        };
        return std::max({shard(-0.35f, -0.05f, 0.2f, 0.6f), shard(0.15f, 0.15f, 0.22f, 0.75f),
                         shard(0.55f, -0.25f, 0.16f, 0.45f)});
    });
}

Rgba StarMaps::YouAreHere() {
    // Bright green: a ring round a dot, drawn over the place's icon.
    return Icon([](float x, float y, Colour& c) {
        c = {0.4f, 1.0f, 0.45f};
        return std::max(Ring(x, y, 0.8f, 0.1f), Disc(x, y, 0, 0, 0.18f));
    });
}

Rgba StarMaps::HighlightRing() {
    // A thin warm ring that points at a part of a briefing picture.
    return Icon([](float x, float y, Colour& c) {
        c = {1.0f, 0.85f, 0.3f};
        return Ring(x, y, 0.88f, 0.07f);
    });
}

}  // namespace texgen
