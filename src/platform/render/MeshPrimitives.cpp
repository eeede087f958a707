/*
 * Builds the vertex and index lists of simple solids in code and wraps them in new Mesh objects.
 * Round shapes describe their outline as a list of rings, which Lathe sweeps around y into a side
 * wall; WithCaps then copies that wall and closes its ends with flat discs from Cap. The cube and
 * the quad write their corners directly. Triangles are ordered so that the cross product of their
 * first and second edges points along the outward normal, and a new shape must keep to that.
 */
#include "platform/render/MeshPrimitives.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {
namespace {

constexpr float kPi = 3.14159265358979f;
using V = Mesh::Vertex;

// A surface of revolution about y: `profile` gives (radius, y) and the outward normal in the
// (r, y) plane for each ring, bottom to top.
struct Ring {
    float radius, y, nr, ny;
};

// Each ring gets segments + 1 vertices: the last repeats the first one's position with u = 1
// instead of 0, since a shared vertex would run the texture backwards across the final segment.
// Needs at least two rings and one segment, as both counts are divided by. Two rings with 24
// segments give 50 vertices and 144 indices.
std::shared_ptr<const Mesh> Lathe(const char* name, const std::vector<Ring>& rings, int segments) {
    std::vector<V> v;
    std::vector<std::uint32_t> idx;
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const Ring& g = rings[r];
            v.push_back({{g.radius * c, g.y, g.radius * sn},
                         Vector3{g.nr * c, g.ny, g.nr * sn}.normalized(),
                         {float(s) / float(segments), float(r) / float(rings.size() - 1)}});
        }
    }
    const std::uint32_t row = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            // a and b lie on the lower ring, c and d straight above them. With 24 segments row is
            // 25, so the first quad of the second band is 25, 26, 50, 51.
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Counter-clockwise seen from outside in this left-handed frame means a, c, b.
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    }
    return std::make_shared<Mesh>(name, std::move(v), std::move(idx));
}

// Adds segments + 2 vertices of its own instead of reusing the wall's rim, because the disc needs
// a flat normal where the wall's points sideways. The angles are computed as in Lathe, so with the
// same segment count the two rims meet.
void Cap(std::vector<V>& v, std::vector<std::uint32_t>& idx, float y, float radius, bool up, int segments) {
    // Taken before the push below, so it is the index the centre vertex is about to get; the rim
    // starts one after it.
    const std::uint32_t centre = std::uint32_t(v.size());
    const Vector3 n{0, up ? 1.0f : -1.0f, 0};
    v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        v.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                     n,
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        if (up)
            idx.insert(idx.end(), {centre, b, a});
        else
            idx.insert(idx.end(), {centre, a, b});
    }
}

// The side mesh is const, so its lists are copied and a new mesh is made under the same name. A
// radius of 0 means that end already closes in a point and gets no disc, as at the cone's apex.
std::shared_ptr<const Mesh> WithCaps(const std::shared_ptr<const Mesh>& side, float bottom, float top,
                                     float bottomRadius, float topRadius, int segments) {
    std::vector<V> v = side->vertices();
    std::vector<std::uint32_t> idx = side->indices();
    if (bottomRadius > 0) Cap(v, idx, bottom, bottomRadius, false, segments);
    if (topRadius > 0) Cap(v, idx, top, topRadius, true, segments);
    return std::make_shared<Mesh>(side->name(), std::move(v), std::move(idx));
}

}  // namespace

// Matches the exact, case-sensitive name and builds a new mesh on each call, with the default ring
// and segment counts.
std::shared_ptr<const Mesh> MeshPrimitives::Make(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Capsule") return Capsule();
    if (name == "Cylinder") return Cylinder();
    if (name == "Cone") return Cone();
    if (name == "Quad") return Quad();
    return nullptr;
}

std::shared_ptr<const Mesh> MeshPrimitives::Cube() {
    std::vector<V> v;
    std::vector<std::uint32_t> idx;
    // Each face has four vertices of its own, 24 in all, because a corner shared by three faces
    // could not hold three normals.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes across the face, chosen so u x w points along n's opposite (see Lathe).
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // For n = +x, u is +y and w comes out as +z. The corners then run round the face so that
        // both triangles below face along n.
        const Vector3 w = Vector3::Cross(n, u);
        const std::uint32_t base = std::uint32_t(v.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            v.push_back(
                {n * 0.5f + u * (0.5f * c[0]) + w * (0.5f * c[1]), n, {(c[0] + 1) / 2, (c[1] + 1) / 2}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return std::make_shared<Mesh>("Cube", std::move(v), std::move(idx));
}

// Walks from the south pole at -90 degrees to the north pole at +90, so rings = 16 makes 17
// entries. The normal is stored apart from the radius, which keeps it valid at the poles, where
// the radius shrinks to nothing.
std::shared_ptr<const Mesh> MeshPrimitives::Sphere(int rings, int segments) {
    std::vector<Ring> r;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * float(i) / float(rings);
        r.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    return Lathe("Sphere", r, segments);
}

std::shared_ptr<const Mesh> MeshPrimitives::Capsule(int segments) {
    std::vector<Ring> r;
    const int half = 8;
    for (int i = 0; i <= half; ++i) {  // bottom hemisphere
        const float a = -kPi / 2 + kPi / 2 * float(i) / float(half);
        r.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    // Starts again at the equator, so there are two equal rings at y = -0.5 and y = 0.5; the band
    // Lathe puts between them is the straight wall. In all 18 rings span y = -1 to 1.
    for (int i = 0; i <= half; ++i) {  // top hemisphere
        const float a = kPi / 2 * float(i) / float(half);
        r.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    return Lathe("Capsule", r, segments);
}

std::shared_ptr<const Mesh> MeshPrimitives::Cylinder(int segments) {
    auto side = Lathe("Cylinder", {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    return WithCaps(side, -0.5f, 0.5f, 0.5f, 0.5f, segments);
}

std::shared_ptr<const Mesh> MeshPrimitives::Cone(int segments) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    auto side = Lathe("Cone", {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}}, segments);
    return WithCaps(side, -0.5f, 0.5f, 0.5f, 0, segments);
}

std::shared_ptr<const Mesh> MeshPrimitives::Quad() {
    const Vector3 n{0, 0, -1};
    std::vector<V> v = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                        {{0.5f, -0.5f, 0}, n, {1, 0}},
                        {{0.5f, 0.5f, 0}, n, {1, 1}},
                        {{-0.5f, 0.5f, 0}, n, {0, 1}}};
    return std::make_shared<Mesh>("Quad", std::move(v), std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
}

}  // namespace plat
