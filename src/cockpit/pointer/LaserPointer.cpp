/*
 * Draws a two-point line in the late update from the ray and behaviour set earlier in the frame. A
 * stored ray stays in use until ClearRay, so whoever sets it must also clear it.
 */
#include "cockpit/pointer/LaserPointer.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/PointerInputModule.h"

using namespace plat;

void LaserPointer::Register(TypeRegistry& types) {
    plat::Register<LaserPointer>(types, [](TypeBuilder<LaserPointer>& t) {
        t.Field("beam", &LaserPointer::beam);
        t.Field("maxLength", &LaserPointer::maxLength);
        t.Field("laserBeamBehavior", &LaserPointer::laserBeamBehavior);
    });
}

void LaserPointer::Start() {
    if (!beam) beam = Ref<LineRenderer>(GetComponent<LineRenderer>());
    if (!inputModule) inputModule = Ref<PointerInputModule>(FindObjectOfType<PointerInputModule>(true));
}

void LaserPointer::LateUpdate() {
    LineRenderer* line = beam.get();
    if (!line) return;
    // The module processed this frame's ray before the late update: its hit is this frame's.
    const PointerInputModule* module = inputModule.get();
    // A poke hit does not count, as the beam may only end where a ray landed.
    const bool hit = module && module->pointer().hit.get() && module->source().kind == PointerSource::Kind::Ray;
    const bool show = haveRay_ && (laserBeamBehavior == BeamBehaviour::On ||
                                   (laserBeamBehavior == BeamBehaviour::OnWhenHitTarget && hit));
    // The line's own state is compared as well, which corrects a line that was switched elsewhere.
    if (show != shown_ || line->enabled() != show) line->set_enabled(show);
    shown_ = show;
    if (!show) return;
    // A hit 1.2 m away ends the beam there. Without a hit, which gets this far only under On, it
    // runs maxLength along the ray.
    const Vector3 end = hit ? module->pointer().worldPosition : ray_.origin + ray_.direction * maxLength;
    line->SetPosition(0, ray_.origin);
    line->SetPosition(1, end);
}
