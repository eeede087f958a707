/*
 * Appends triangles to a vertex list that it never clears, so several effects can share one list.
 * AddLine and AddTrail each describe their source as a point count, a position function and a
 * style function, and Ribbon turns these into quads. AddParticles works out from the clock which
 * particles are alive and places each with ParticleDirection, whose randomness comes from Hash. No
 * state is kept between calls, so the same inputs give the same triangles.
 */
#include "platform/desktop/EffectGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace plat {
namespace {

Color Blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Push(std::vector<FlatVertex>& out, Vector3 p, Color c) {
    out.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// The ribbon through `count` points given by `at(i)`, with width and colour by `t(i)` in 0..1.
template <class At, class Style>
void Ribbon(int count, Vector3 eye, std::vector<FlatVertex>& out, At at, Style style) {
    // Each segment is a quad of its own with its own sideways direction, so neighbours meet at the
    // shared point without a mitred joint. Fewer than two points produce nothing.
    for (int i = 0; i + 1 < count; ++i) {
        const Vector3 a = at(i), b = at(i + 1);
        const Vector3 along = b - a;
        // Two points closer than about 1e-6 units give no usable direction.
        if (along.sqrMagnitude() < 1e-12f) continue;
        // Across the segment and across the view, so the ribbon shows its face to the eye.
        Vector3 side = Vector3::Cross(along, eye - a).normalized();
        // A segment pointing straight at the eye has no sideways direction, and would be seen
        // end-on anyway.
        if (side.sqrMagnitude() == 0) continue;
        float wa, wb;
        Color ca, cb;
        style(i, wa, ca);
        style(i + 1, wb, cb);
        // Half the width goes to each side of the point, so a width of 2 reaches 1 unit either
        // way.
        const Vector3 a0 = a - side * (wa * 0.5f), a1 = a + side * (wa * 0.5f);
        const Vector3 b0 = b - side * (wb * 0.5f), b1 = b + side * (wb * 0.5f);
        // Two triangles, a0 a1 b1 and a0 b1 b0, share the diagonal and run the same way round.
        Push(out, a0, ca);
        Push(out, a1, ca);
        Push(out, b1, cb);
        Push(out, a0, ca);
        Push(out, b1, cb);
        Push(out, b0, cb);
    }
}

// Scrambles the particle number into a repeatable value from 0 up to but not including 1; a
// different salt gives a separate value for the same particle. Unsigned overflow wraps and is part
// of the mixing. The low 24 bits are kept because a float holds them exactly.
float Hash(unsigned k, unsigned salt) {
    unsigned x = k * 2654435761u ^ salt * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    x *= 3266489917u;
    x ^= x >> 16;
    return float(x & 0xFFFFFF) / float(0x1000000);
}

}  // namespace

void EffectGeometry::AddLine(const LineRenderer& line, Vector3 eye, std::vector<FlatVertex>& out) {
    const auto& pts = line.positions();
    const int n = int(pts.size());
    if (n < 2) return;
    // A loop visits its first point again at the end: 4 points become 5, and the modulo below maps
    // index 4 to 0.
    const int count = line.loop ? n + 1 : n;
    const Transform* t = line.transform();
    auto at = [&](int i) {
        const Vector3 p = pts[size_t(i % n)];
        return line.useWorldSpace ? p : t->TransformPoint(p);
    };
    auto style = [&](int i, float& w, Color& c) {
        // The blend goes by point index, not by distance: the second of 5 points is at 0.25
        // however long its segment is. There are at least two points here, so the divisor is not
        // zero.
        const float f = float(i) / float(count - 1);
        w = (line.startWidth + (line.endWidth - line.startWidth) * f) * line.widthMultiplier;
        c = Blend(line.startColor, line.endColor, f);
    };
    Ribbon(count, eye, out, at, style);
}

void EffectGeometry::AddTrail(const TrailRenderer& trail, Vector3 eye, std::vector<FlatVertex>& out) {
    // Newest point first, at the object itself: the trail's start is where the object is now.
    const int n = trail.positionCount();
    if (n < 1) return;
    const Vector3 head = trail.transform()->position();
    const int count = n + 1;
    // With 3 stored points, index 0 is the object, 1 is stored point 2 and 3 is stored point 0.
    auto at = [&](int i) { return i == 0 ? head : trail.GetPosition(n - i); };
    auto style = [&](int i, float& w, Color& c) {
        const float f = float(i) / float(count - 1);
        w = (trail.startWidth + (trail.endWidth - trail.startWidth) * f) * trail.widthMultiplier;
        c = Blend(trail.startColor, trail.endColor, f);
    };
    Ribbon(count, eye, out, at, style);
}

Vector3 EffectGeometry::ParticleDirection(unsigned k) {
    const float cone = kConeDegrees * 3.14159265f / 180.0f;
    // Uniform over the cone's cap: cos of the angle from 1 down to cos(cone).
    const float cosA = 1 - Hash(k, 1) * (1 - std::cos(cone));
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const float turn = Hash(k, 2) * 2 * 3.14159265f;
    // The cone opens along z: when the first hash is 0, cosA is 1 and the particle flies straight
    // ahead.
    return {sinA * std::cos(turn), sinA * std::sin(turn), cosA};
}

void EffectGeometry::AddParticles(const ParticleSystem& ps, Vector3 eye, Vector3 cameraUp,
                                  std::vector<FlatVertex>& out) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(ps.emissionRate > 0) || !(ps.startLifetime > 0)) return;
    const double now = ps.elapsed();
    const double rate = double(ps.emissionRate);
    // Births before this time are either outside the emission or already older than a lifetime.
    const double from = std::max({ps.emittedFrom(), now - double(ps.startLifetime), 0.0});
    const double until = ps.emittedUntil();
    if (until < from) return;
    // Particle numbers follow from birth times. At 10 per second, a lifetime of 2, a clock of 5
    // and emission from 0 until 5, births from 3 to 5 give numbers 30 to 50; number 30 has just
    // expired and is skipped below.
    const long first = long(std::ceil(from * rate));
    long last = long(std::floor(until * rate));
    // Above the limit the lowest numbers, which are the oldest particles, are kept.
    last = std::min(last, first + kMaxParticles - 1);
    const Transform* t = ps.transform();
    const Vector3 origin = t->position();
    const Quaternion rot = t->rotation();
    const float half = ps.startSize * 0.5f;
    for (long k = first; k <= last; ++k) {
        const double age = now - double(k) / rate;
        // The number range comes from rounded products, and emission may end later than the clock,
        // so each age is checked again.
        if (age < 0 || age >= double(ps.startLifetime)) continue;
        // The system's present position and rotation are used, so particles in flight move and
        // turn with it.
        const Vector3 p = origin + rot * ParticleDirection(unsigned(k)) * (ps.startSpeed * float(age));
        const Vector3 toEye = (eye - p).normalized();
        Vector3 right = Vector3::Cross(cameraUp, toEye).normalized();
        // Looking exactly along the camera's up vector leaves no sideways direction, so a fixed
        // one stands in.
        if (right.sqrMagnitude() == 0) right = Vector3::right();
        const Vector3 up = Vector3::Cross(toEye, right);
        // Fading out over the last third of a particle's life.
        Color c = ps.startColor;
        const float life = float(age / double(ps.startLifetime));
        // The factor starts at 1 when two thirds of the life are over, so there is no jump; it is
        // 0.5 at five sixths and 0 at the end.
        if (life > 2.0f / 3) c.a *= (1 - life) * 3;
        const Vector3 a = p - right * half - up * half, b = p + right * half - up * half;
        const Vector3 d = p - right * half + up * half, e = p + right * half + up * half;
        Push(out, a, c);
        Push(out, b, c);
        Push(out, e, c);
        Push(out, a, c);
        Push(out, e, c);
        Push(out, d, c);
    }
}

}  // namespace plat
