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

// A square beam from a to b, `half` from its axis to each side, flat-shaded.
Builder Beam(Vector3 a, Vector3 b, float half) {
    Builder s;
    const Vector3 d = (b - a).normalized();
    const Vector3 ref = std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right();
    const Vector3 u = Vector3::Cross(d, ref).normalized(), w = Vector3::Cross(d, u).normalized();
    const Vector3 s1 = u * half, s2 = w * half;
    for (const Vector3 n : {u, -u, w, -w}) {
        const Vector3 side = n * half, across = std::fabs(Vector3::Dot(n, u)) > 0.5f ? s2 : s1;
        Face(s, a + side - across, b + side - across, b + side + across, a + side + across, n);
    }
    Face(s, a - s1 - s2, a + s1 - s2, a + s1 + s2, a - s1 + s2, -d);
    Face(s, b - s1 - s2, b + s1 - s2, b + s1 + s2, b - s1 + s2, d);
    return s;
}

// Turns every triangle whose face points against `outward(middle)` the other way round.
template <class F>
void Orient(Builder& b, F outward) {
    for (std::size_t t = 0; t + 2 < b.idx.size(); t += 3) {
        const Vector3 p = b.v[b.idx[t]].position, p1 = b.v[b.idx[t + 1]].position, p2 = b.v[b.idx[t + 2]].position;
        if (Vector3::Dot(Vector3::Cross(p1 - p, p2 - p), outward((p + p1 + p2) * (1.0f / 3))) < 0)
            std::swap(b.idx[t + 1], b.idx[t + 2]);
    }
}

// A grid of `rings` x `segments` points from `at(i, s)`, joined into quads, rings not closed
// at the ends but closed round.
template <class F>
Builder Sheet(int rings, int segments, F at) {
    Builder b;
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) b.Add(at(i, s), float(s) / float(segments), float(i) / float(rings - 1));
    const auto seg = std::uint32_t(segments);
    for (std::uint32_t r = 0; r + 1 < std::uint32_t(rings); ++r)
        for (std::uint32_t s = 0; s < seg; ++s) {
            const std::uint32_t a = r * seg + s, c = r * seg + (s + 1) % seg, d = a + seg, e = c + seg;
            b.Tri(a, c, d);
            b.Tri(c, e, d);
        }
    return b;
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

std::shared_ptr<Mesh> Shapes::Flame(const std::string& name, float length, float radius) {
    // A short rounded bulb over the first tenth, then a taper that thins fastest near the tip.
    auto shape = [](float t) {
        const float bulb = t < 0.1f ? std::sqrt(std::max(0.0f, 1 - (0.1f - t) * (0.1f - t) / 0.01f)) : 1.0f;
        return bulb * std::pow(std::max(0.0f, 1 - t), 0.6f);
    };
    Builder flame = Loft(
        0, length, 10, 12, [&](float t) { return radius * shape(t); }, [&](float t) { return radius * shape(t); },
        [](float) { return 0.0f; });
    flame.SmoothNormals();
    return flame.Make(name);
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


std::shared_ptr<Mesh> Shapes::ShipyardFrame(const std::string& name, const ShipyardParams& p) {
    Builder b;
    const float x = p.width / 2, y = p.height / 2, z = p.length / 2, g = p.girder / 2;
    // The four long girders at the frame's edges.
    for (float sx : {-x, x})
        for (float sy : {-y, y}) b.Append(Beam({sx, sy, -z - g}, {sx, sy, z + g}, g));
    // A rib round the frame at every bay, and a brace across each bay of both side walls, its
    // slope turning from bay to bay so the walls read as a truss.
    const int bays = int(std::lround(p.length / p.bay));
    for (int k = 0; k <= bays; ++k) {
        const float zk = -z + p.bay * float(k);
        for (float sx : {-x, x}) b.Append(Beam({sx, -y + g, zk}, {sx, y - g, zk}, g));
        for (float sy : {-y, y}) b.Append(Beam({-x + g, sy, zk}, {x - g, sy, zk}, g));
        if (k == bays) break;
        const float z1 = zk + p.bay;
        for (float sx : {-x, x}) {
            const float lo = (k % 2 == 0) ? zk : z1, hi = (k % 2 == 0) ? z1 : zk;
            b.Append(Beam({sx, -y, lo}, {sx, y, hi}, p.brace / 2));
        }
    }
    // Gantry arms from the top ribs down to the ship's back, holding it in the frame.
    const float shipTop = p.shipHeight / 2;
    for (int k = 1; k < bays; ++k) {
        const float zk = -z + p.bay * float(k);
        b.Append(Beam({0, y - g, zk}, {0, shipTop * 0.8f, zk}, p.brace / 2));
    }
    // Two dock piers off the right wall: a deck with a control house at its end, held up by a
    // strut from the frame's bottom girder.
    for (float zd : {-p.dockAt, p.dockAt}) {
        const float x0 = x + g, x1 = x + p.dockLength, yd = -y * 0.35f;
        b.Append(Box({(x0 + x1) / 2, yd, zd}, {(x1 - x0) / 2, 5, p.dockWidth / 2}));
        b.Append(Box({x1 - 18, yd + 5 + 12, zd}, {14, 12, 18}));
        b.Append(Beam({x1 - 30, yd - 5, zd}, {x, -y, zd}, p.brace / 2));
        for (float side : {-1.0f, 1.0f})
            b.Append(Beam({x0 + 10, yd + 5, zd + side * (p.dockWidth / 2 - 3)},
                          {x1 - 40, yd + 5, zd + side * (p.dockWidth / 2 - 3)}, 1.5f));
    }
    return b.Make(name);
}

std::shared_ptr<Mesh> Shapes::ShipyardShip(const std::string& name, const ShipyardParams& p) {
    // A blunt stern widening to its beam at a third of the length, then a long rounded bow.
    auto profile = [](float t) {
        if (t < 0.33f) return 0.8f + 0.2f * t / 0.33f;
        const float u = (t - 0.33f) / 0.67f;
        return std::sqrt(std::max(0.0f, 1 - u * u * u));
    };
    const float z0 = -p.shipLength / 2, seam = z0 + p.shipLength * p.platedTo;
    const float t0 = p.platedTo;
    // The plated fore part, closed at the seam by a bulkhead.
    Builder ship = Loft(
        seam, p.shipLength / 2, 20, 24,
        [&](float t) { return p.shipWidth / 2 * profile(t0 + (1 - t0) * t); },
        [&](float t) { return p.shipHeight / 2 * profile(t0 + (1 - t0) * t); }, [](float) { return 0.0f; });
    ship.SmoothNormals();
    // Aft of the seam only the bare frames: a rib every 30 m, a keel and four stringers.
    const int sides = 12;
    auto ringPoint = [&](float t, int s) {
        const float a = 2 * kPi * float(s) / float(sides);
        return Vector3{p.shipWidth / 2 * profile(t) * std::cos(a), p.shipHeight / 2 * profile(t) * std::sin(a),
                       z0 + p.shipLength * t};
    };
    const int ribs = int((seam - z0) / 30);
    for (int r = 0; r <= ribs; ++r) {
        const float t = std::min(t0, 30.0f * float(r) / p.shipLength);
        for (int s = 0; s < sides; ++s) ship.Append(Beam(ringPoint(t, s), ringPoint(t, s + 1), 2.5f));
    }
    for (int s : {0, 3, 6, 9}) ship.Append(Beam(ringPoint(0, s), ringPoint(t0, s), s == 9 ? 5.0f : 3.0f));
    return ship.Make(name);
}

std::shared_ptr<Mesh> Shapes::SatelliteBody(const std::string& name, const SatelliteParams& p) {
    // The bus: an eight-sided prism along z.
    Builder body = Loft(-p.busLength / 2, p.busLength / 2, 2, 8, [&](float) { return p.busRadius; },
                        [&](float) { return p.busRadius; }, [](float) { return 0.0f; });
    body.FlatNormals();
    // The mast from the bus's front to the dish's vertex.
    const float vertexZ = p.busLength / 2 + p.mastLength;
    body.Append(Beam({0, 0, p.busLength / 2}, {0, 0, vertexZ + 2}, 8));
    // The dish: a paraboloid shell opening toward +z, 3 m thick, its rim a band.
    const int rings = 10, segs = 36;
    const float thick = 3;
    auto dish = [&](int i, int s, float off) {
        const float r = p.dishRadius * float(i + 1) / float(rings), a = 2 * kPi * float(s) / float(segs);
        return Vector3{r * std::cos(a), r * std::sin(a), vertexZ + p.dishDepth * (r / p.dishRadius) * (r / p.dishRadius) - off};
    };
    const float focus = vertexZ + p.dishRadius * p.dishRadius / (4 * p.dishDepth);
    Builder front = Sheet(rings, segs, [&](int i, int s) { return dish(i, s, 0); });
    Orient(front, [&](Vector3 m) { return Vector3{0, 0, focus} - m; });
    front.SmoothNormals();
    Builder back = Sheet(rings, segs, [&](int i, int s) { return dish(i, s, thick); });
    Orient(back, [&](Vector3 m) { return m - Vector3{0, 0, focus}; });
    back.SmoothNormals();
    Builder rim = Sheet(2, segs, [&](int i, int s) { return dish(rings - 1, s, i == 0 ? 0 : thick); });
    Orient(rim, [](Vector3 m) { return Vector3{m.x, m.y, 0}; });
    rim.FlatNormals();
    // The hub that closes the dish's middle, round the mast's end.
    body.Append(Loft(vertexZ - thick, vertexZ + p.dishDepth / float(rings * rings), 2, segs,
                     [&](float) { return p.dishRadius / float(rings); }, [&](float) { return p.dishRadius / float(rings); },
                     [](float) { return 0.0f; }));
    body.Append(front);
    body.Append(back);
    body.Append(rim);
    // Three struts from the rim to the feed horn at the focus.
    for (int k = 0; k < 3; ++k) body.Append(Beam(dish(rings - 1, k * segs / 3, 0), {0, 0, focus}, 2));
    body.Append(Box({0, 0, focus + 4}, {7, 7, 7}));
    // The booms and spars that carry the solar wings, and a whip antenna off the back.
    const float span = p.busRadius + p.boomLength + float(p.panels) * (p.panelSize + p.panelGap);
    for (float side : {-1.0f, 1.0f}) body.Append(Beam({side * p.busRadius * 0.9f, 0, 0}, {side * span, 0, 0}, 3));
    body.Append(Beam({0, 0, -p.busLength / 2}, {0, 0, -p.busLength / 2 - 90}, 1.5f));
    body.Append(Beam({0, p.busRadius * 0.9f, -20}, {0, p.busRadius + 50, -20}, 1.5f));
    return body.Make(name);
}

std::shared_ptr<Mesh> Shapes::SatellitePanels(const std::string& name, const SatelliteParams& p) {
    Builder b;
    const float half = p.panelSize / 2, deep = p.panelSize * 0.7f;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < p.panels; ++i) {
            const float xc = p.busRadius + p.boomLength + (float(i) + 0.5f) * (p.panelSize + p.panelGap);
            b.Append(Box({side * xc, 0, 0}, {half, p.panelThickness / 2, deep}));
        }
    return b.Make(name);
}

}  // namespace meshgen
