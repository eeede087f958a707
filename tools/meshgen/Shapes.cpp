#include "Shapes.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace meshgen {
namespace {

using plat::Mesh;
using plat::Vector3;
constexpr float kPi = 3.14159265f;

struct Builder {
    std::vector<Mesh::Vertex> v;
    std::vector<std::uint32_t> idx;
    std::uint32_t Add(Vector3 p, float u = 0, float w = 0) {
        v.push_back({p, Vector3::zero(), {u, w}});
        return std::uint32_t(v.size() - 1);
    }
    // Wound as the built-in shapes: cross(b - a, c - a) points out of the face.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    // Smooth normals, summed over every vertex at the same place so seams do not show.
    void SmoothNormals() {
        std::map<std::tuple<long, long, long>, Vector3> sum;
        auto key = [](Vector3 p) {
            return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        };
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            const Vector3 n = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) sum[key(v[idx[t + std::size_t(k)]].position)] += n;
        }
        for (auto& x : v) x.normal = sum[key(x.position)].normalized();
    }
    // Flat faces: every triangle its own three vertices with the face's normal.
    void FlatNormals() {
        std::vector<Mesh::Vertex> out;
        std::vector<std::uint32_t> o;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            Mesh::Vertex a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
            const Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position).normalized();
            a.normal = b.normal = c.normal = n;
            for (const auto& x : {a, b, c}) {
                o.push_back(std::uint32_t(out.size()));
                out.push_back(x);
            }
        }
        v = std::move(out);
        idx = std::move(o);
    }
    void Append(const Builder& other) {
        const std::uint32_t base = std::uint32_t(v.size());
        v.insert(v.end(), other.v.begin(), other.v.end());
        for (std::uint32_t i : other.idx) idx.push_back(base + i);
    }
    std::shared_ptr<Mesh> Make(const std::string& name) { return std::make_shared<Mesh>(name, v, idx); }
};

// Rings along z from z0 to z1; ring i has half-width w(t), half-height h(t) and centre height y(t)
// for t = i / (rings - 1). Both ends are closed.
template <class W, class H, class Y>
Builder Loft(float z0, float z1, int rings, int segments, W w, H h, Y y) {
    Builder b;
    for (int i = 0; i < rings; ++i) {
        const float t = float(i) / float(rings - 1);
        const float z = z0 + (z1 - z0) * t;
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            b.Add({w(t) * std::cos(a), y(t) + h(t) * std::sin(a), z}, float(s) / float(segments), t);
        }
    }
    const auto seg = std::uint32_t(segments);
    for (std::uint32_t r = 0; r + 1 < std::uint32_t(rings); ++r) {
        for (std::uint32_t s = 0; s < seg; ++s) {
            const std::uint32_t a = r * seg + s, c = r * seg + (s + 1) % seg, d = a + seg, e = c + seg;
            b.Tri(a, c, d);
            b.Tri(c, e, d);
        }
    }
    const std::uint32_t tail = b.Add({0, y(0), z0}), nose = b.Add({0, y(1), z1});
    const std::uint32_t lastRing = std::uint32_t(rings - 1) * seg;
    for (std::uint32_t s = 0; s < seg; ++s) {
        b.Tri(tail, (s + 1) % seg, s);
        b.Tri(nose, lastRing + s, lastRing + (s + 1) % seg);
    }
    return b;
}

// A flat slab through the four corners (in order round the top face) with a thickness.
Builder Slab(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float thickness) {
    Builder s;
    const Vector3 up{0, thickness * 0.5f, 0};
    const Vector3 q[4] = {a, b, c, d};
    std::uint32_t top[4], bottom[4];
    for (int i = 0; i < 4; ++i) {
        top[i] = s.Add(q[i] + up);
        bottom[i] = s.Add(q[i] - up);
    }
    s.Tri(top[0], top[1], top[2]);
    s.Tri(top[0], top[2], top[3]);
    s.Tri(bottom[0], bottom[2], bottom[1]);
    s.Tri(bottom[0], bottom[3], bottom[2]);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        s.Tri(top[i], bottom[i], bottom[j]);
        s.Tri(top[i], bottom[j], top[j]);
    }
    // The corners may go round either way; turn every face outward from the slab's centre.
    const Vector3 centre = (a + b + c + d) * 0.25f;
    for (std::size_t t = 0; t + 2 < s.idx.size(); t += 3) {
        const Vector3 p = s.v[s.idx[t]].position, p1 = s.v[s.idx[t + 1]].position,
                      p2 = s.v[s.idx[t + 2]].position;
        const Vector3 n = Vector3::Cross(p1 - p, p2 - p);
        if (Vector3::Dot(n, (p + p1 + p2) * (1.0f / 3) - centre) < 0) std::swap(s.idx[t + 1], s.idx[t + 2]);
    }
    s.FlatNormals();
    return s;
}

// An axis-aligned box from its centre and half-extents, flat-shaded.
Builder Box(Vector3 c, Vector3 h) {
    return Slab({c.x - h.x, c.y, c.z - h.z}, {c.x + h.x, c.y, c.z - h.z}, {c.x + h.x, c.y, c.z + h.z},
                {c.x - h.x, c.y, c.z + h.z}, 2 * h.y);
}

// One flat quad a-b-c-d facing `n`, with texture corners (0,0) (1,0) (1,1) (0,1).
void Face(Builder& b, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 n) {
    const std::uint32_t a = b.Add(p0, 0, 0), c = b.Add(p1, 1, 0), d = b.Add(p2, 1, 1), e = b.Add(p3, 0, 1);
    for (std::uint32_t i = a; i <= e; ++i) b.v[i].normal = n;
    if (Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), n) >= 0) {
        b.Tri(a, c, d);
        b.Tri(a, d, e);
    } else {
        b.Tri(a, d, c);
        b.Tri(a, e, d);
    }
}

}  // namespace

std::shared_ptr<Mesh> Shapes::Hull(const std::string& name, const HullParams& p) {
    auto profile = [&p](float t) {
        if (t < p.widest) return p.tail + (1 - p.tail) * t / p.widest;
        const float u = (t - p.widest) / (1 - p.widest);
        return std::sqrt(std::max(0.0f, 1 - u * u));
    };
    Builder hull = Loft(
        -p.length / 2, p.length / 2, 24, 20, [&](float t) { return p.width / 2 * profile(t); },
        [&](float t) { return p.height / 2 * profile(t); }, [&](float t) { return p.height * 0.1f * t; });
    hull.SmoothNormals();
    const float z = -p.length / 2 + p.length * p.wingAt;
    for (float side : {-1.0f, 1.0f}) {
        const float root = p.width * 0.4f * side, tip = p.wingSpan / 2 * side;
        hull.Append(Slab({root, 0, z}, {root, 0, z + p.wingChord},
                         {tip, 0, z - p.wingSweep + p.wingChord * 0.4f}, {tip, 0, z - p.wingSweep}, 0.15f));
    }
    if (p.finHeight > 0) {
        const float zt = -p.length / 2;
        const Builder fin =
            Slab({0, 0, zt}, {0, 0, zt + p.wingChord}, {0, p.finHeight, zt + p.wingChord * 0.3f},
                 {0, p.finHeight, zt - p.wingChord * 0.2f}, 0.15f);
        hull.Append(fin);
    }
    return hull.Make(name);
}

std::shared_ptr<Mesh> Shapes::Asteroid(const std::string& name, unsigned seed, float roughness) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    struct Bump {
        Vector3 dir;
        float height, width;
    };
    std::vector<Bump> bumps;
    // A few broad swells for the shape, many narrow ones for the rock's surface.
    for (int i = 0; i < 12; ++i)
        bumps.push_back(
            {Vector3{u(rng), u(rng), u(rng)}.normalized(), u(rng) * roughness, 2 + 3 * (u(rng) + 1)});
    for (int i = 0; i < 60; ++i)
        bumps.push_back({Vector3{u(rng), u(rng), u(rng)}.normalized(), u(rng) * roughness * 0.25f,
                         20 + 20 * (u(rng) + 1)});
    const Vector3 stretch{1 + 0.2f * u(rng), 1 + 0.2f * u(rng), 1 + 0.2f * u(rng)};
    const int rings = 14, segments = 20;
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float lat = -kPi / 2 + kPi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float lon = 2 * kPi * float(s) / float(segments);
            const Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            float radius = 1;
            for (const Bump& k : bumps)
                radius += k.height * std::exp(-k.width * (1 - Vector3::Dot(n, k.dir)));
            b.Add(Vector3::Scale(n, stretch) * radius, float(s) / float(segments), float(r) / float(rings));
        }
    }
    const auto row = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r < std::uint32_t(rings); ++r) {
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = r * row + s, c = a + 1, d = a + row, e = d + 1;
            b.Tri(a, d, c);
            b.Tri(c, d, e);
        }
    }
    b.SmoothNormals();
    return b.Make(name);
}

std::shared_ptr<Mesh> Shapes::Slim(const std::string& name, float length, float radius, float finSpan) {
    auto shape = [](float t) { return t < 0.8f ? 1.0f : std::sqrt(std::max(0.0f, 1 - (t - 0.8f) / 0.2f)); };
    Builder body = Loft(
        -length / 2, length / 2, 12, 10, [&](float t) { return radius * shape(t); },
        [&](float t) { return radius * shape(t); }, [](float) { return 0.0f; });
    body.SmoothNormals();
    if (finSpan > 0) {
        const float z = -length / 2;
        for (float side : {-1.0f, 1.0f}) {
            body.Append(Slab({radius * side, 0, z}, {radius * side, 0, z + length * 0.2f},
                             {finSpan * side, 0, z + length * 0.05f}, {finSpan * side, 0, z}, radius * 0.2f));
        }
    }
    return body.Make(name);
}

std::shared_ptr<Mesh> Shapes::Station(const std::string& name, const StationParams& p) {
    // The hub: a sphere lofted along z, its poles on the spine.
    Builder station = Loft(
        p.hubZ - p.hubRadius, p.hubZ + p.hubRadius, 18, 28,
        [&](float t) { return p.hubRadius * std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1))); },
        [&](float t) { return p.hubRadius * std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1))); },
        [](float) { return 0.0f; });
    station.SmoothNormals();
    // The spine runs aft from the hub and ends in a blunt cap, so the station reads as having a
    // front (the hangar) and a back.
    Builder spine = Loft(
        p.hubZ, p.hubZ + p.spineLength / 2, 6, 16,
        [&](float t) { return p.spineRadius * (t < 0.9f ? 1.0f : 1 - (t - 0.9f) * 4); },
        [&](float t) { return p.spineRadius * (t < 0.9f ? 1.0f : 1 - (t - 0.9f) * 4); }, [](float) { return 0.0f; });
    spine.SmoothNormals();
    station.Append(spine);
    // The ring: a torus round the z axis in the hub's plane.
    {
        Builder ring;
        const int around = 48, tube = 10;
        for (int i = 0; i <= around; ++i) {
            const float a = 2 * kPi * float(i) / float(around);
            const Vector3 radial{std::cos(a), std::sin(a), 0};
            for (int j = 0; j <= tube; ++j) {
                const float b = 2 * kPi * float(j) / float(tube);
                const Vector3 n = radial * std::cos(b) + Vector3{0, 0, std::sin(b)};
                ring.Add(radial * p.ringRadius + Vector3{0, 0, p.hubZ} + n * p.ringTube, float(i) / float(around),
                         float(j) / float(tube));
            }
        }
        const auto row = std::uint32_t(tube + 1);
        for (std::uint32_t i = 0; i < std::uint32_t(around); ++i) {
            for (std::uint32_t j = 0; j < std::uint32_t(tube); ++j) {
                const std::uint32_t a = i * row + j, c = a + 1, d = a + row, e = d + 1;
                ring.Tri(a, c, d);
                ring.Tri(c, e, d);
            }
        }
        // Outward is away from the tube's own axis: turn any face the other way round.
        for (std::size_t t = 0; t + 2 < ring.idx.size(); t += 3) {
            const Vector3 q = ring.v[ring.idx[t]].position, q1 = ring.v[ring.idx[t + 1]].position,
                          q2 = ring.v[ring.idx[t + 2]].position;
            const Vector3 mid = (q + q1 + q2) * (1.0f / 3);
            Vector3 axis{mid.x, mid.y, 0};
            axis = axis.normalized() * p.ringRadius + Vector3{0, 0, p.hubZ};
            if (Vector3::Dot(Vector3::Cross(q1 - q, q2 - q), mid - axis) < 0) std::swap(ring.idx[t + 1], ring.idx[t + 2]);
        }
        ring.SmoothNormals();
        station.Append(ring);
    }
    // Four spokes from hub to ring, a quarter turn apart.
    const float mid = (p.hubRadius * 0.8f + p.ringRadius) / 2, half = (p.ringRadius - p.hubRadius * 0.8f) / 2;
    const float thick = p.ringTube * 0.5f;
    station.Append(Box({mid, 0, p.hubZ}, {half, thick, thick}));
    station.Append(Box({-mid, 0, p.hubZ}, {half, thick, thick}));
    station.Append(Box({0, mid, p.hubZ}, {thick, half, thick}));
    station.Append(Box({0, -mid, p.hubZ}, {thick, half, thick}));
    // The hangar: floor, ceiling, two walls and a back wall round an open mouth facing -z, reaching
    // from the mouth into the hub.
    const float w = p.mouthWidth / 2, h = p.mouthHeight / 2, t = p.wall / 2;
    const float z0 = p.mouthZ, z1 = p.hubZ - p.hubRadius * 0.7f, zc = (z0 + z1) / 2, zl = (z1 - z0) / 2;
    station.Append(Box({0, -h - t, zc}, {w + p.wall, t, zl}));
    station.Append(Box({0, h + t, zc}, {w + p.wall, t, zl}));
    station.Append(Box({-w - t, 0, zc}, {t, h, zl}));
    station.Append(Box({w + t, 0, zc}, {t, h, zl}));
    station.Append(Box({0, 0, z1 + t}, {w, h, t}));
    return station.Make(name);
}

std::shared_ptr<Mesh> Shapes::Annulus(const std::string& name, float inner, int segments) {
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        const Vector3 d{std::cos(a), 0, std::sin(a)};
        b.Add(d * inner, 0, float(s) / float(segments));
        b.Add(d, 1, float(s) / float(segments));
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = 2 * s, c = a + 1, d = a + 2, e = a + 3;
        b.Tri(a, d, c);
        b.Tri(c, d, e);
    }
    for (auto& x : b.v) x.normal = Vector3{0, 1, 0};
    return b.Make(name);
}

std::shared_ptr<Mesh> Shapes::Tunnel(const std::string& name, int segments, float repeats) {
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        const Vector3 d{std::cos(a), std::sin(a), 0};
        b.Add(d + Vector3{0, 0, -0.5f}, float(s) / float(segments), 0);
        b.Add(d + Vector3{0, 0, 0.5f}, float(s) / float(segments), repeats);
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = 2 * s, c = a + 1, d = a + 2, e = a + 3;
        b.Tri(a, c, d);
        b.Tri(c, e, d);
    }
    for (auto& x : b.v) x.normal = Vector3{-x.position.x, -x.position.y, 0};
    return b.Make(name);
}

std::shared_ptr<Mesh> Shapes::Room(const std::string& name, float width, float height, float depth) {
    Builder b;
    const float x = width / 2, z = depth / 2, y = height;
    Face(b, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});      // floor
    Face(b, {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}, {0, -1, 0});     // ceiling
    Face(b, {-x, 0, z}, {x, 0, z}, {x, y, z}, {-x, y, z}, {0, 0, -1});       // front wall
    Face(b, {-x, 0, -z}, {x, 0, -z}, {x, y, -z}, {-x, y, -z}, {0, 0, 1});    // back wall
    Face(b, {-x, 0, -z}, {-x, 0, z}, {-x, y, z}, {-x, y, -z}, {1, 0, 0});    // left wall
    Face(b, {x, 0, -z}, {x, 0, z}, {x, y, z}, {x, y, -z}, {-1, 0, 0});       // right wall
    return b.Make(name);
}

}  // namespace meshgen
