/*
 * Start decides once between two cases: with a headset the component removes itself, and on a flat
 * screen it sets up the canvas and its scaler, adding whichever is missing. From then on Update
 * compares the wanted visibility of the HUD with the actual one and switches it only when they
 * differ.
 */
#include "cockpit/displays/MonitorHudHelper.h"

#include "flight/NavCompArm.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/xr/Headset.h"

using namespace plat;

void MonitorHudHelper::Start() {
    if (Headset::Get().isVrEnabled()) {
        Destroy(this);
        return;
    }
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler) scaler = gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2{1920, 1080};
    // Halfway between 0 and 1, so width and height count equally when the window is not 16:9.
    scaler->matchWidthOrHeight = 0.5f;
}

void MonitorHudHelper::Update() {
    GameObject* h = hud.get();
    if (!h) return;
    const NavCompArm* nav = navComp.get();
    const bool show = !(nav && nav->navCompActive);
    if (h->activeSelf() != show) h->SetActive(show);
}

void MonitorHudHelper::Register(plat::TypeRegistry& types) {
    plat::Register<MonitorHudHelper>(types, [](TypeBuilder<MonitorHudHelper>& t) {
        t.Field("hud", &MonitorHudHelper::hud);
        t.Field("navComp", &MonitorHudHelper::navComp);
    });
}
