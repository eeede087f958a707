/*
 * Hands this object's camera to the canvases found at the time of the call and takes it back
 * later; without a camera neither call does anything.
 */
#include "cockpit/pointer/AssignEventSystemRay.h"

#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using namespace plat;

void AssignEventSystemRay::AssignRay() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    unassigned = false;
    for (Canvas* c : FindObjectsOfType<Canvas>()) c->worldCamera = cam;
}

void AssignEventSystemRay::UnassignRay() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    // A canvas that has since been given another camera keeps it.
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->worldCamera.get() == cam) c->worldCamera = nullptr;
    unassigned = true;
}

void AssignEventSystemRay::Register(plat::TypeRegistry& types) {
    plat::Register<AssignEventSystemRay>(types);
}
