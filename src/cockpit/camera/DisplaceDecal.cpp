/*
 * Moves a decal along its own Y by an amount taken from the camera's distance, as a repeating call
 * rather than every frame.
 */
#include "cockpit/camera/DisplaceDecal.h"

#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/MyUtils.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace plat;

void DisplaceDecal::Register(TypeRegistry& types) {
    plat::Register<DisplaceDecal>(types, [](TypeBuilder<DisplaceDecal>& t) {
        t.Field("maxDisplacement", &DisplaceDecal::maxDisplacement);
        t.Field("atRange", &DisplaceDecal::atRange);
        t.Bind("UpdatePosition", &DisplaceDecal::UpdatePosition);
    });
}

void DisplaceDecal::Start() {
    startLocal_ = transform()->localPosition();
    // First run after one second; the string must match the name bound in Register.
    InvokeRepeating("UpdatePosition", 1, 1);
}

void DisplaceDecal::UpdatePosition() {
    if (!enabled()) return;
    const Camera* cam = nullptr;
    if (Viewpoint::Manager* vm = Viewpoint::Manager::instance)
        if (Viewpoint::Holder* h = vm->CurrentHolder()) cam = h->cam.get();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    Transform* t = transform();
    const float d = Vector3::Distance(t->position(), cam->transform()->position());
    // Translate adds to the present position, so without this reset the lifts would pile up second
    // by second.
    t->set_localPosition(startLocal_);
    // With the defaults, distance 0 gives no lift and 1000 gives 1.
    t->Translate(Vector3{0, MyUtils::MapInterval(d, 0, atRange, 0, maxDisplacement), 0}, Transform::Space::Self);
}
