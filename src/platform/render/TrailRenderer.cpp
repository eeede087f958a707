/*
 * Keeps a time-ordered list of positions behind a moving object and exposes its tuning values as
 * scene fields. Each sample first ages the list from the front, then may append the current
 * position at the back.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
TrailRenderer::TrailRenderer() {
    points_.reserve(64);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[size_t(index)].position : Vector3::zero();
}

void TrailRenderer::Sample(double now) {
    const double oldest = now - double(time);
    // Points are stored oldest first, so the first one young enough ends the expired run. With now
    // 12 and time 5, a point stamped 7 stays and one stamped 6.9 goes.
    auto firstKept =
        std::find_if(points_.begin(), points_.end(), [oldest](const Point& p) { return p.time >= oldest; });
    points_.erase(points_.begin(), firstKept);
    // Ageing comes before this return, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vector3 here = transform()->position();
    const float minSqr = minVertexDistance * minVertexDistance;
    if (points_.empty() || (here - points_.back().position).sqrMagnitude() >= minSqr)
        points_.push_back({here, now});
}

void TrailRenderer::Register(TypeRegistry& types) {
    plat::Register<TrailRenderer>(types, [](TypeBuilder<TrailRenderer>& t) {
        AddRendererFields(t);
        t.Field("time", &TrailRenderer::time);
        t.Field("emitting", &TrailRenderer::emitting);
        t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
        t.Field("startWidth", &TrailRenderer::startWidth);
        t.Field("endWidth", &TrailRenderer::endWidth);
        t.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
        t.Field("startColor", &TrailRenderer::startColor);
        t.Field("endColor", &TrailRenderer::endColor);
    });
}

}  // namespace plat
