/*
 * Applies the configured scale, height and field of view once, in Start, to the objects wired in
 * the scene. The two camera objects are scaled and raised first, and the tooltip's correction is
 * invoked after that because it depends on their new scale. The radar, wired or found under the
 * parent, is then raised by the same height so that it keeps its place relative to the eyes.
 */
#include "cockpit/camera/ViewpointAdjuster.h"

#include "cockpit/radar/radar.h"
#include "core/Config.h"
#include "flight/InvertParentScale.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"

using namespace plat;

void ViewpointAdjuster::Register(plat::TypeRegistry& types) {
    plat::Register<ViewpointAdjuster>(types, [](TypeBuilder<ViewpointAdjuster>& t) {
        t.Field("cam", &ViewpointAdjuster::cam);
        t.Field("farCam", &ViewpointAdjuster::farCam);
        t.Field("radar", &ViewpointAdjuster::radar);
        t.Field("adjustFov", &ViewpointAdjuster::adjustFov);
        t.Field("toolTipDisplay", &ViewpointAdjuster::toolTipDisplay);
    });
}

namespace {
// Moves along the object's own up direction, so in a banked ship the seat still rises towards the
// canopy. An up of (1, 0, 0) and a height of 0.1 add 0.1 to x.
void Raise(GameObject* go, float height) {
    Transform* t = go->transform();
    t->set_position(t->position() + t->up() * height);
}
}  // namespace

void ViewpointAdjuster::Start() {
    Config::Init();
    for (GameObject* go : {cam.get(), farCam.get()}) {
        if (!go) continue;
        // Multiplies the scale already there, so this must run once per object: a scale of 2
        // applied twice would give 4.
        go->transform()->set_localScale(go->transform()->localScale() * Config::scale);
        Raise(go, Config::height);
    }
    // With a headset the device sets the projection, so the configured field of view is for flat
    // screens.
    if (adjustFov && !Headset::Get().isVrEnabled()) {
        for (Camera* c : transform()->root()->gameObject()->GetComponentsInChildren<Camera>(true))
            if (!c->CompareTag("KeepFov")) c->fieldOfView = Config::fov;
    }
    // After the cameras have taken their new scale.
    if (InvertParentScale* tips = toolTipDisplay.get()) tips->Invoke("DoUpdate", 0.1f);
    if (!radar) {
        // The type is written ::radar because the member named radar hides it inside this class.
        Transform* parent = transform()->parent();
        if (auto* r = parent ? parent->gameObject()->GetComponentInChildren<::radar>(true) : nullptr)
            radar = r->gameObject();
    }
    if (GameObject* r = radar.get()) Raise(r, Config::height);
    // The game has no skybox component of its own, so a scene skybox is drawn behind the far view.
    if (GameObject* far = farCam.get(); far && RenderSettings::skybox())
        if (auto* c = far->GetComponent<Camera>()) c->clearToSkybox = true;
}
