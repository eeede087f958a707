#pragma once
// A smooth path through points: a Catmull-Rom curve that passes through every point in order,
// measured along its length.
#include <vector>

#include "platform/math/Vector3.h"

namespace plat {

namespace Path {
// The point at a fraction (0..1, clamped) of the curve's length: 0 is the first point, 1 the
// last exactly. No points give zero; one point gives it.
Vector3 PointAt(const std::vector<Vector3>& points, float fraction);
float Length(const std::vector<Vector3>& points);
// Uniform Catmull-Rom between p1 (t = 0) and p2 (t = 1).
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
}  // namespace Path

}  // namespace plat
