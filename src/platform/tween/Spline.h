#pragma once
// A curve through nodes, each with a direction point: the curve passes through every node heading
// toward its direction point (cubic Bezier pieces, the handle before a node mirrors the one after).
// Sample(t) spreads t = 0..1 evenly over the pieces.
#include <vector>

#include "platform/math/Vector3.h"

namespace plat {

class Spline {
public:
    struct Node {
        Vector3 position;
        Vector3 direction;  // a point, not a vector: where the curve heads at this node
    };
    std::vector<Node> nodes;

    // No nodes give zero; one node gives its position.
    Vector3 Sample(float t) const;
    // The curve's heading at t (not normalised).
    Vector3 Tangent(float t) const;
    // Fills `out` (keeping its capacity) with `count` samples at i / (count - 1).
    void SampleInto(std::vector<Vector3>& out, int count) const;

private:
    bool Piece(float t, Vector3 (&c)[4], float& u) const;
};

}  // namespace plat
