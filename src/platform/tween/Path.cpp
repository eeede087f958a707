/*
 * Places points along a Catmull-Rom curve by distance travelled instead of by raw parameter.
 * PointAt walks the sampled curve twice, once for its whole length and once up to the wanted share
 * of it, with the same samples so that both distances agree.
 */
#include "platform/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace plat::Path {
namespace {

constexpr int kSamples = 24;  // per segment, for measuring

// Segment i runs from points[i] to points[i+1]; the ends are extended by mirroring their neighbour.
Vector3 SegmentPoint(const std::vector<Vector3>& p, size_t i, float t) {
    const size_t n = p.size();
    // Two points at x = 0 and x = 3 get outer neighbours at -3 and 6, which keeps the segment
    // straight and evenly paced.
    const Vector3 a = i == 0 ? p[0] * 2.0f - p[1] : p[i - 1];
    const Vector3 d = i + 2 >= n ? p[n - 1] * 2.0f - p[n - 2] : p[i + 2];
    return CatmullRom(a, p[i], p[i + 1], d, t);
}

// Walks the sampled curve; stops at `target` length when it is >= 0. Returns the length walked.
double Walk(const std::vector<Vector3>& p, double target, Vector3* at) {
    double total = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        Vector3 prev = p[i];
        for (int s = 1; s <= kSamples; ++s) {
            const float t = float(s) / kSamples;
            const Vector3 cur = SegmentPoint(p, i, t);
            const double step = (cur - prev).magnitude();
            if (target >= 0 && total + step >= target && step > 0) {
                // Share of the last step that overshot: with total 4, step 2 and target 5 it is
                // 0.5, so t moves back half a sample.
                const float back = float((total + step - target) / step);
                *at = SegmentPoint(p, i, t - back / kSamples);
                return target;
            }
            total += step;
            prev = cur;
        }
    }
    return total;
}

}  // namespace

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

float Length(const std::vector<Vector3>& points) {
    if (points.size() < 2) return 0;
    // A negative target never stops the walk, so the null pointer is not written through.
    return float(Walk(points, -1, nullptr));
}

Vector3 PointAt(const std::vector<Vector3>& points, float fraction) {
    if (points.empty()) return Vector3::zero();
    if (points.size() == 1 || !(fraction > 0)) return points.front();
    if (fraction >= 1) return points.back();
    const double total = Walk(points, -1, nullptr);
    Vector3 at = points.back();
    // When all points coincide there is no length to divide up, and the last point stands.
    if (total > 0) Walk(points, double(fraction) * total, &at);
    return at;
}

}  // namespace plat::Path
