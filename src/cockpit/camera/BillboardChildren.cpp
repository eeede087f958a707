/*
 * Keeps a group of child sprites turned to the viewer. Join waits for the scheduler and a main
 * camera, then gathers the children; from there UpdateRR does the turning, with the camera that
 * the viewpoint manager's event last supplied.
 */
#include "cockpit/camera/BillboardChildren.h"

#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/RoundRobin.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace plat;

void BillboardChildren::Register(TypeRegistry& types) {
    plat::Register<BillboardChildren>(types, [](TypeBuilder<BillboardChildren>& t) {
        t.Field("safeDistance", &BillboardChildren::safeDistance);
    });
}

void BillboardChildren::Start() { StartCoroutine(Join()); }

Routine BillboardChildren::Join() {
    // The scheduler and the camera may come from a scene loaded after this one.
    while (!RoundRobin::instance) co_await Wait::NextFrame();
    RoundRobin::instance.get()->billboardChildren.Add(this);
    joined_ = true;
    while (!Camera::main()) co_await Wait::NextFrame();
    if (!camera_) camera_ = Camera::main();
    children_.clear();
    // Gathered once: children added later are not turned.
    for (Transform* c : transform()->children()) children_.emplace_back(c);
    Listen();
}

// The viewpoint manager may come with a rig loaded after the scenery: it is listened to from
// whenever it is there.
void BillboardChildren::Listen() {
    Viewpoint::Manager* vm = Viewpoint::Manager::instance;
    // Called again on every turn, so a repeat for the same manager must not subscribe twice.
    if (!vm || vm == listeningTo_.get()) return;
    listeningTo_ = vm;
    holderChanged_ = vm->OnHolderChanged.Add([this](Viewpoint::Holder* h) { OnHolderChanged(h); });
    // A holder chosen before the subscription raised no event here, so it is asked for directly.
    if (Viewpoint::Holder* h = vm->CurrentHolder()) OnHolderChanged(h);
}

void BillboardChildren::OnHolderChanged(Viewpoint::Holder* holder) {
    // Null is allowed; UpdateRR then falls back to the main camera.
    camera_ = holder ? holder->cam.get() : nullptr;
}

void BillboardChildren::UpdateRR() {
    // Also covers turns that come after joining the list but before Join has gathered the
    // children.
    if (children_.empty()) return;
    Listen();
    const Camera* cam = camera_.get();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    const Vector3 eye = cam->transform()->position();
    const Vector3 up = transform()->up();
    // With safeDistance 50, an eye 30 away aims each child; at 80 the copying below is used.
    if (safeDistance > 0 && Vector3::Distance(eye, transform()->position()) < safeDistance) {
        for (const Ref<Transform>& r : children_)
            if (Transform* c = r.get()) c->LookAt(eye, up);
        return;
    }
    Transform* first = nullptr;
    for (const Ref<Transform>& r : children_) {
        Transform* c = r.get();
        if (!c) continue;
        // The first child still alive leads, so losing the original first one does no harm.
        if (!first) {
            first = c;
            first->LookAt(eye, up);
        } else {
            c->set_rotation(first->rotation());
        }
    }
}

void BillboardChildren::OnDestroy() {
    // The handler captures this, so it must not outlive the object.
    holderChanged_.Reset();
    if (joined_)
        if (RoundRobin* rr = RoundRobin::instance) rr->billboardChildren.Remove(this);
}
