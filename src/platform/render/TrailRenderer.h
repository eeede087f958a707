#pragma once
// A trail left behind a moving object: a point is dropped whenever the object has moved
// minVertexDistance, and points older than `time` seconds fall away.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace plat {

class TrailRenderer : public Renderer {
public:
    KORVANE_COMPONENT(TrailRenderer)
    TrailRenderer();

    float time = 5;
    bool emitting = true;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();

    // Removes every point (a pooled projectile clears its trail before it flies again).
    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }
    Vector3 GetPosition(int index) const;

    // Drops and ages points at game time `now` (the render system calls it each frame).
    void Sample(double now);

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::vector<Point> points_;
};

}  // namespace plat
