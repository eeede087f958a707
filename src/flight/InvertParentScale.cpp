/*
 * Awake notes the local position once, and DoUpdate derives both scale and position from that note
 * and the parent's current scale, so repeated updates do not compound.
 */
#include "flight/InvertParentScale.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void InvertParentScale::Register(plat::TypeRegistry& types) {
    plat::Register<InvertParentScale>(types, [](TypeBuilder<InvertParentScale>& t) {
        t.Field("parentTransform", &InvertParentScale::parentTransform);
        t.Bind("DoUpdate", &InvertParentScale::DoUpdate);
    });
}

void InvertParentScale::Awake() {
    originalPosition = transform()->localPosition();
}

void InvertParentScale::DoUpdate() {
    Transform* parent = parentTransform.get();
    if (!parent) return;
    const Vector3 s = parent->localScale();
    // A parent squashed flat on an axis leaves that axis alone rather than making it infinite.
    auto inv = [](float v) { return v != 0 ? 1 / v : 1.0f; };
    // A parent scale of (2, 4, 0) gives (0.5, 0.25, 1), and a noted position of (4, 4, 4) becomes
    // (2, 1, 4).
    const Vector3 r{inv(s.x), inv(s.y), inv(s.z)};
    transform()->set_localScale(r);
    transform()->set_localPosition(Vector3{originalPosition.x * r.x, originalPosition.y * r.y, originalPosition.z * r.z});
}
