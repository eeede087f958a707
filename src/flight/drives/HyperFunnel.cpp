/*
 * Scales this object along its depth axis by where the player stands relative to the gate's
 * forward direction, and hides the funnel when the player is behind. Start records the gate's pose
 * once, and each update measures from that record.
 */
#include "flight/drives/HyperFunnel.h"

#include "core/MyUtils.h"
#include "flight/PlayerSingleton.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void HyperFunnel::Register(TypeRegistry& types) {
    plat::Register<HyperFunnel>(types, [](TypeBuilder<HyperFunnel>& t) {
        t.Field("funnel", &HyperFunnel::funnel);
        t.Field("width", &HyperFunnel::width);
        t.Field("minDepth", &HyperFunnel::minDepth);
        t.Field("maxDepth", &HyperFunnel::maxDepth);
        t.Field("forceMaxDepthDistance", &HyperFunnel::forceMaxDepthDistance);
    });
}

void HyperFunnel::Start() {
    worldPosition = transform()->position();
    worldDirection = transform()->forward();
}

float HyperFunnel::DepthFor(const Vector3& position) const {
    const Vector3 v = position - worldPosition;
    const float d = v.magnitude();
    // At the pivot itself there is no direction: the player is in the gate's mouth, full depth.
    float c = d > 1e-4f ? Vector3::Dot(worldDirection, v) / d : 1.0f;
    // Tested before the distance blend, which could otherwise lift a viewer close behind the gate
    // to a positive value.
    if (c < 0) return -1;
    if (d < forceMaxDepthDistance) {
        // Blends the cosine toward 1 as the viewer nears. With the default 2000, a distance of
        // 1000 gives t = 0.5, so c = 0.5 becomes 0.75.
        const float t = (forceMaxDepthDistance - d) / forceMaxDepthDistance;
        c += (1 - c) * t;
    }
    return MyUtils::MapInterval(c, 0, 1, minDepth, maxDepth);
}

void HyperFunnel::Update() {
    const Transform* player = PlayerSingleton::playerTransform.get().get();
    if (!player) return;
    const float depth = DepthFor(player->position());
    GameObject* f = funnel.get();
    if (depth < 0) {
        if (f && f->activeSelf()) f->SetActive(false);
        return;
    }
    if (f && !f->activeSelf()) f->SetActive(true);
    transform()->set_localScale(Vector3{width, width, depth});
}
