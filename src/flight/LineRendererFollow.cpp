/*
 * Start settles which renderer to use and gives it two points; LateUpdate then rewrites both from
 * the two objects' world positions.
 */
#include "flight/LineRendererFollow.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/LineRenderer.h"

void LineRendererFollow::Register(plat::TypeRegistry& types) {
    plat::Register<LineRendererFollow>(types, [](plat::TypeBuilder<LineRendererFollow>& t) {
        t.Field("startObject", &LineRendererFollow::startObject);
        t.Field("endObject", &LineRendererFollow::endObject);
        t.Field("lineRenderer", &LineRendererFollow::lineRenderer);
    });
}

void LineRendererFollow::Start() {
    if (!lineRenderer) lineRenderer = GetComponent<plat::LineRenderer>();
    // LateUpdate writes indices 0 and 1, so the line needs its two points before the first write.
    if (plat::LineRenderer* line = lineRenderer.get()) line->set_positionCount(2);
}

void LineRendererFollow::LateUpdate() {
    plat::LineRenderer* line = lineRenderer.get();
    const plat::GameObject* from = startObject.get();
    const plat::GameObject* to = endObject.get();
    // With either end or the renderer gone, the line keeps the points it last had.
    if (!line || !from || !to) return;
    line->SetPosition(0, from->transform()->position());
    line->SetPosition(1, to->transform()->position());
}
