/*
 * Joins the round-robin list in Start and leaves it in OnDestroy, so the list is not left holding
 * a destroyed object.
 */
#include "flight/BillboardLaub.h"

#include "core/RoundRobin.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace plat;

void BillboardLaub::Register(TypeRegistry& types) { plat::Register<BillboardLaub>(types); }

void BillboardLaub::Start() {
    if (RoundRobin* rr = RoundRobin::instance) rr->billboardLaub.Add(this);
}

void BillboardLaub::UpdateRR() {
    const Camera* cam = camera.get();
    // Looked up afresh on each call, so a change of main camera is followed.
    if (!cam) cam = Camera::main();
    if (cam) transform()->LookAt(*cam->transform());
}

void BillboardLaub::OnDestroy() {
    if (RoundRobin* rr = RoundRobin::instance) rr->billboardLaub.Remove(this);
}
