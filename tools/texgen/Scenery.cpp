#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace texgen {
namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }

float Smooth(float t) { return t * t * (3 - 2 * t); }

// A lattice value in 0..1 from integer coordinates and a seed.
float Lattice(int x, int y, unsigned seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that repeats every `period` lattice cells in x and y, so textures tile.
float Noise(float x, float y, int period, unsigned seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
    auto at = [&](int i, int j) {
        return Lattice(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Four octaves of it, 0..1, each twice as fine and half as strong.
float Fbm(float x, float y, int period, unsigned seed) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < 4; ++o) {
        sum += amp * Noise(x, y, period, seed + unsigned(o));
        total += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / total;
}

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

float FbmNoise(float x, float y, int period, unsigned seed) { return Fbm(x, y, period, seed); }
float Hash01(int x, int y, unsigned seed) { return Lattice(x, y, seed); }

void Rgba::Set(int x, int y, float r, float g, float b, float a) {
    unsigned char* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = static_cast<unsigned char>(std::lround(255 * Clamp01(r)));
    p[1] = static_cast<unsigned char>(std::lround(255 * Clamp01(g)));
    p[2] = static_cast<unsigned char>(std::lround(255 * Clamp01(b)));
    p[3] = static_cast<unsigned char>(std::lround(255 * Clamp01(a)));
}

Rgba Scenery::GasGiantBands() {
    // Latitude bands (v) in cream, tan and rust, their edges stirred by noise that wraps round the
    // planet (u), and darker towards the poles. 256 x 128: the planet fills at most a third of
    // the view, so finer detail would not show.
    Rgba img(256, 128);
    const Colour palette[4] = {{0.93f, 0.85f, 0.68f}, {0.78f, 0.58f, 0.38f}, {0.62f, 0.34f, 0.2f}, {0.85f, 0.7f, 0.5f}};
    for (int y = 0; y < img.height; ++y) {
        const float v = (float(y) + 0.5f) / float(img.height);
        for (int x = 0; x < img.width; ++x) {
            const float u = (float(x) + 0.5f) / float(img.width);
            const float stir = Fbm(u * 8, v * 16, 8, 11) - 0.5f;
            const float lat = v + stir * 0.06f;
            const float band = 0.5f + 0.5f * std::sin(lat * 2 * kPi * 7) * std::cos(lat * 2 * kPi * 3);
            const float pick = band * 3;
            const int i = std::min(2, int(pick));
            Colour c = Mix(palette[i], palette[i + 1], pick - float(i));
            const float pole = 0.55f + 0.45f * std::sin(v * kPi);
            const float grain = 0.9f + 0.2f * Fbm(u * 32, v * 32, 32, 5);
            img.Set(x, y, c.r * pole * grain, c.g * pole * grain, c.b * pole * grain, 1);
        }
    }
    return img;
}

Rgba Scenery::PlanetRing() {
    // Across the ring (u, inner edge to outer): many thin ringlets, a wide dark gap at 0.62 and
    // faint edges, pale tan. Eight rows: the ring is the same all the way round.
    Rgba img(256, 8);
    for (int x = 0; x < img.width; ++x) {
        const float u = (float(x) + 0.5f) / float(img.width);
        float a = 0.45f + 0.25f * std::sin(u * 90) + 0.15f * std::sin(u * 37 + 1) + 0.2f * (Noise(u * 64, 0, 64, 3) - 0.5f);
        a *= Clamp01(u / 0.08f) * Clamp01((1 - u) / 0.12f);
        if (u > 0.6f && u < 0.66f) a *= 0.1f;
        for (int y = 0; y < img.height; ++y) img.Set(x, y, 0.86f, 0.78f, 0.64f, Clamp01(a) * 0.85f);
    }
    return img;
}

Rgba Scenery::NebulaCloud(unsigned seed) {
    // A soft cloud: noise thinned by a round falloff so no edge of the quad shows, brighter where
    // thicker. White: each billboard's material gives the nebula's colours. 128 x 128 is plenty
    // for something this blurred.
    Rgba img(128, 128);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const float u = (float(x) + 0.5f) / float(img.width) * 2 - 1;
            const float v = (float(y) + 0.5f) / float(img.height) * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float fall = Clamp01(1 - r);
            const float n = Fbm(float(x) / 32, float(y) / 32, 4, seed);
            const float density = Clamp01((n - 0.35f) * 2.2f) * fall * fall;
            const float light = 0.7f + 0.3f * density;
            img.Set(x, y, light, light, light, density);
        }
    }
    return img;
}

Rgba Scenery::TunnelStreaks() {
    // Streaks along the tunnel (v): each of the 64 columns holds a few bright dashes of random
    // length, repeating so the texture tiles along the tube. White on clear; the material tints.
    Rgba img(64, 256);
    for (int x = 0; x < img.width; ++x) {
        for (int y = 0; y < img.height; ++y) {
            const float v = float(y) / float(img.height);
            float a = 0;
            for (unsigned k = 0; k < 3; ++k) {
                const float start = Lattice(x, int(k), 7), len = 0.1f + 0.3f * Lattice(x, int(k), 8);
                float d = v - start;
                d -= std::floor(d);
                if (d < len) a = std::max(a, std::sin(d / len * kPi) * (0.4f + 0.6f * Lattice(x, int(k), 9)));
            }
            img.Set(x, y, 1, 1, 1, a);
        }
    }
    return img;
}

Rgba Scenery::ExplosionSheet() {
    // Twenty-five 64-pixel frames, read left to right and bottom to top of the picture as the
    // sprite-sheet animation steps (texture coordinates count up from the bottom): a fireball that swells fast (radius with the square root of time), cools
    // from white-yellow through orange to a dull red, and thins to smoke that fades out. Each
    // frame's border stays clear so neighbours do not bleed in.
    const int frame = 64, across = 5;
    Rgba img(frame * across, frame * across);
    const Colour hot{1, 0.95f, 0.7f}, warm{1, 0.55f, 0.15f}, cool{0.45f, 0.12f, 0.05f};
    for (int f = 0; f < across * across; ++f) {
        const float t = float(f) / float(across * across - 1);
        const float radius = 0.3f + 0.6f * std::sqrt(t);
        const Colour core = t < 0.4f ? Mix(hot, warm, t / 0.4f) : Mix(warm, cool, (t - 0.4f) / 0.6f);
        const float fade = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
        const int fx = (f % across) * frame, fy = (across - 1 - f / across) * frame;
        for (int y = 0; y < frame; ++y) {
            for (int x = 0; x < frame; ++x) {
                const float u = (float(x) + 0.5f) / float(frame) * 2 - 1;
                const float v = (float(y) + 0.5f) / float(frame) * 2 - 1;
                const float turb = Fbm(float(x) / 12 + float(f) * 0.3f, float(y) / 12, 64, 21) - 0.5f;
                const float r = std::sqrt(u * u + v * v) / radius + turb * 0.5f;
                const float body = Clamp01((1 - r) * 3);
                const float centre = Clamp01(1 - r * 1.4f);
                const Colour c = Mix(core, hot, centre * (1 - t));
                const float edge = std::min({u + 1, 1 - u, v + 1, 1 - v}) * float(frame) / 2;
                const float a = body * fade * Clamp01(edge - 1);
                img.Set(fx + x, fy + y, c.r, c.g, c.b, a);
            }
        }
    }
    return img;
}

}  // namespace texgen
