/*
 * Sets up a far camera from its parent near camera, sizes the quad that fills the near view, and
 * logs the rig's cameras. Start does the set-up once, so later changes to the near camera's view
 * or range are not carried over; the logging coroutine keeps running.
 */
#include "cockpit/camera/FarObjectRender.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace plat;

void FarObjectRender::Register(plat::TypeRegistry& types) {
    plat::Register<FarObjectRender>(types);
}

void FarObjectRender::Start() {
    Transform* parent = transform()->parent();
    nearCam = parent ? parent->gameObject()->GetComponent<Camera>() : nullptr;
    nearCamToUse = leftEyeCam ? leftEyeCam : nearCam;
    farCam = GetComponent<Camera>();
    Camera* near = nearCam.get();
    if (Camera* far = farCam.get(); far && near) {
        far->fieldOfView = nearCamToUse->fieldOfView;
        // A near camera that ends at 2000 makes the far one start at 1000.
        far->nearClipPlane = near->farClipPlane * farStart;
    }
    Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    quad = first ? first->gameObject() : nullptr;
    if (first && near) {
        const float d = near->farClipPlane * billboardDistance;
        // The view's top right corner at depth d, in the near camera's own space, is half the
        // width and half the height from the centre, so doubling it gives the full size. With a
        // range of 2000, d is 1900, just inside the far plane.
        const Vector3 corner =
            near->transform()->InverseTransformPoint(near->ViewportToWorldPoint(Vector3{1, 1, d}));
        first->set_localScale(corner * 2);
        first->set_localPosition(Vector3{0, 0, d});
    }
    StartCoroutine(LogCameras());
}

Routine FarObjectRender::LogCameras() {
    // Checked every 5 s, but a camera is logged only the first time and when its view changes:
    // the same three lines every few seconds buried everything else in the log.
    for (;;) {
        transform()->root()->gameObject()->GetComponentsInChildren(cameras, true);
        // Grows but does not shrink, so slots stay valid when cameras go away.
        if (logged.size() < cameras.size()) logged.resize(cameras.size());
        for (size_t i = 0; i < cameras.size(); ++i) {
            Camera* c = cameras[i];
            const LoggedView now{c, c->fieldOfView, c->nearClipPlane, c->farClipPlane};
            // Slots go by position, so a camera that moves in the list is logged again.
            if (logged[i] == now) continue;
            logged[i] = now;
            FormatTo(line, "{0}: FOV {1} near {2} far {3}", c->gameObject()->name(), c->fieldOfView,
                     c->nearClipPlane, c->farClipPlane);
            Log::Info(line);
        }
        co_await Wait::Seconds(5);
    }
}
