/*
 * Keeps the point list of a line and guards access to it by index. Scene data fills the list
 * through the same SetPositions call that code uses, while the other settings are registered as
 * plain fields.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
// Points below the new count keep their values. A negative count empties the list, where a bare
// cast to size_t would ask for a huge one.
void LineRenderer::set_positionCount(int count) {
    positions_.resize(size_t(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    // The test is made on signed values, before the cast, so -1 is caught as negative.
    if (index < 0 || index >= positionCount()) {
        Log::ErrorFormat("LineRenderer '{0}': position {1} is out of bounds ({2} positions)",
                         gameObject() ? gameObject()->name() : std::string(), index, positionCount());
        return;
    }
    positions_[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vector3::zero();
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    positions_.assign(points.begin(), points.end());
}

void LineRenderer::Register(TypeRegistry& types) {
    plat::Register<LineRenderer>(types, [](TypeBuilder<LineRenderer>& t) {
        AddRendererFields(t);
        t.Custom("positions", [](LineRenderer& l, const Json& j, LoadContext& ctx) {
            // Read into a local list first, so a malformed value leaves the line's current points
            // alone.
            std::vector<Vector3> points;
            if (!FieldCodec<std::vector<Vector3>>::Read(j, points, ctx)) return false;
            l.SetPositions(points);
            return true;
        });
        t.Field("startWidth", &LineRenderer::startWidth);
        t.Field("endWidth", &LineRenderer::endWidth);
        t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
        t.Field("startColor", &LineRenderer::startColor);
        t.Field("endColor", &LineRenderer::endColor);
        t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        t.Field("loop", &LineRenderer::loop);
    });
}

}  // namespace plat
