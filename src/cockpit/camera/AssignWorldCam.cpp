/*
 * Hands this object's camera to the scene's canvases and later clears it again. Assign and
 * Unassign each walk a snapshot of all canvases, sort them into nested, under a camera and free,
 * and change only the free root ones. The isAssigned flag ties the two together, so the several
 * lifecycle calls that lead to them do the work once per cycle.
 */
#include "cockpit/camera/AssignWorldCam.h"

#include <string>
#include <vector>

#include "core/MyUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using namespace plat;

namespace {
// The nearest camera above the canvas, if any.
Camera* ParentCamera(const Canvas& c) {
    // The walk starts at the parent, so a camera on the canvas object itself does not count.
    for (Transform* t = c.transform()->parent(); t; t = t->parent())
        if (Camera* cam = t->gameObject()->GetComponent<Camera>()) return cam;
    return nullptr;
}

std::string PathOrNull(const Camera* cam) {
    return cam ? MyUtils::GetPath(cam->transform()) : std::string("null");
}
}  // namespace

void AssignWorldCam::Assign() {
    // Awake, OnEnable and Start all come here; the first that finds a camera does the work.
    if (isAssigned) return;
    Camera* cam = GetComponent<Camera>();
    // The flag stays false here, so a later call tries again.
    if (!cam) return;
    const std::string self = MyUtils::GetPath(transform());
    const std::vector<Canvas*> canvases = Canvas::allCanvases();
    int assigned = 0, us = 0, nonRoot = 0, camChild = 0;
    for (Canvas* c : canvases) {
        Camera* current = c->worldCamera.get();
        // Tested first, so a canvas that already has this camera counts as us even when it is
        // nested.
        if (current == cam) {
            ++us;
        } else if (!c->isRootCanvas()) {
            ++nonRoot;
        } else if (Camera* parentCam = ParentCamera(*c)) {
            ++camChild;
            // A canvas under a camera is left as it is; a mismatch is only logged.
            if (current != parentCam)
                Log::WarningFormat("Canvas '{0}' is a child of camera '{1}' but its world camera is '{2}'",
                                   MyUtils::GetPath(c->transform()), MyUtils::GetPath(parentCam->transform()),
                                   PathOrNull(current));
        } else {
            if (current)
                Log::WarningFormat(
                    "When making '{0}' the world camera, found canvas '{1}' had different camera '{2}' "
                    "assigned",
                    self, MyUtils::GetPath(c->transform()), PathOrNull(current));
            // Replaces a different camera too, after the warning above; the old one is not
            // remembered, so Unassign cannot bring it back.
            c->worldCamera = cam;
            ++assigned;
            Log::InfoFormat("When assigning '{0}', set self on canvas '{1}'", self,
                            MyUtils::GetPath(c->transform()));
        }
    }
    // With five canvases, one already ours, one nested, one under a camera and two taken, this
    // logs 2 of 5 (us 1, nonRoot 1 camChild 1).
    if (assigned > 0)
        Log::InfoFormat(
            "Assigned '{0}' as world cam to {1} of {2} canvases (us {3}, nonRoot {4} camChild {5})", self,
            assigned, int(canvases.size()), us, nonRoot, camChild);
    // Set even when no canvas was taken. Canvases that appear later are not visited until an
    // Unassign has cleared the flag.
    isAssigned = true;
}

void AssignWorldCam::Unassign() {
    if (!isAssigned) return;
    Camera* cam = GetComponent<Camera>();
    const std::string self = MyUtils::GetPath(transform());
    const std::vector<Canvas*> canvases = Canvas::allCanvases();
    int cleared = 0, nonRoot = 0, camChild = 0;
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas()) {
            ++nonRoot;
            continue;
        }
        Camera* parentCam = ParentCamera(*c);
        if (parentCam && parentCam != cam) {
            ++camChild;
            continue;
        }
        // A canvas under this very camera keeps it, since Assign does not set those either.
        if (parentCam) continue;
        Camera* current = c->worldCamera.get();
        const std::string path = MyUtils::GetPath(c->transform());
        if (current && current == cam) {
            Log::InfoFormat("When unassigning '{0}', cleared self from canvas '{1}'", self, path);
            c->worldCamera = nullptr;
            ++cleared;
        } else if (current) {
            Log::WarningFormat(
                "When unassigning '{0}', found canvas '{1}' had different camera '{2}' assigned", self, path,
                PathOrNull(current));
        } else {
            Log::WarningFormat("When unassigning '{0}', found canvas '{1}' had no world camera assigned",
                               self, path);
        }
    }
    if (cleared > 0)
        Log::InfoFormat("Unassigning '{0}' as world cam from {1} of {2} canvases (nonRoot {3} camChild {4})",
                        self, cleared, int(canvases.size()), nonRoot, camChild);
    isAssigned = false;
}

void AssignWorldCam::Register(plat::TypeRegistry& types) {
    plat::Register<AssignWorldCam>(types);
}
