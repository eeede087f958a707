/*
 * Evaluates a chain of cubic Bezier pieces. Piece turns t into four control points and a local
 * parameter u, which Sample and Tangent put into the Bezier polynomial and its derivative.
 */
#include "platform/tween/Spline.h"

#include <algorithm>
#include <cmath>

namespace plat {

bool Spline::Piece(float t, Vector3 (&c)[4], float& u) const {
    if (nodes.size() < 2) return false;
    const int pieces = int(nodes.size()) - 1;
    const float x = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) * float(pieces) : 0.0f;
    // With four nodes, t = 0.5 gives x = 1.5, so piece 1 at u = 0.5. At t = 1, x is 3 and the cap
    // picks piece 2 with u = 1, ending on the last node.
    const int i = std::min(int(x), pieces - 1);
    u = x - float(i);
    const Node& a = nodes[size_t(i)];
    const Node& b = nodes[size_t(i) + 1];
    c[0] = a.position;
    c[1] = a.direction;
    c[2] = b.position * 2.0f - b.direction;
    c[3] = b.position;
    return true;
}

Vector3 Spline::Sample(float t) const {
    if (nodes.empty()) return Vector3::zero();
    Vector3 c[4];
    float u = 0;
    if (!Piece(t, c, u)) return nodes[0].position;
    const float v = 1 - u;
    return c[0] * (v * v * v) + c[1] * (3 * v * v * u) + c[2] * (3 * v * u * u) + c[3] * (u * u * u);
}

Vector3 Spline::Tangent(float t) const {
    Vector3 c[4];
    float u = 0;
    if (!Piece(t, c, u)) return Vector3::zero();
    const float v = 1 - u;
    return (c[1] - c[0]) * (3 * v * v) + (c[2] - c[1]) * (6 * v * u) + (c[3] - c[2]) * (3 * u * u);
}

void Spline::SampleInto(std::vector<Vector3>& out, int count) const {
    out.clear();
    if (count <= 0) return;
    // A single sample would divide by zero below.
    if (count == 1) {
        out.push_back(Sample(0));
        return;
    }
    for (int i = 0; i < count; ++i) out.push_back(Sample(float(i) / float(count - 1)));
}

}  // namespace plat
