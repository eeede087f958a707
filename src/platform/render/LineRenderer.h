#pragma once
// A line through points with a width and colour from start to end (beams, tractor beams, pointers).
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace plat {

class LineRenderer : public Renderer {
public:
    KORVANE_COMPONENT(LineRenderer)

    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;  // points in world space, else in the object's space
    bool loop = false;

    int positionCount() const { return int(positions_.size()); }
    void set_positionCount(int count);
    // An index outside 0..positionCount-1 is logged and ignored (reads give zero).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    std::vector<Vector3> positions_{Vector3::zero(), Vector3::forward()};
};

}  // namespace plat
