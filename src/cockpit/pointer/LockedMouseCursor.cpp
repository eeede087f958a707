/*
 * Moves a ray across a panel with the mouse, keys and gamepad for flat-screen play. Awake removes
 * the component in VR and disables it when it has no bounds, so ray_ is set only on a working
 * cursor and the other methods test it before acting. The input selector reads the ray's position
 * and direction each frame while the cursor mode is preferred.
 */
#include "cockpit/pointer/LockedMouseCursor.h"

#include <algorithm>

#include "cockpit/pointer/EventSystemWatcher.h"
#include "core/controls/ShipControl.h"
#include "core/Config.h"
#include "flight/PlayerMovement.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Headset.h"

using namespace plat;

void LockedMouseCursor::Awake() {
    // SetClickKey reads the gamepad table in Config, so Config is readied first.
    Config::Init();
    if (Headset::Get().isVrEnabled()) {
        Destroy(this);
        return;
    }
    RectTransform* panel = bounds.get();
    if (!panel) {
        Log::Error("LockedMouseCursor on " + gameObject()->name() + " has no bounds");
        set_enabled(false);
        return;
    }
    GameObject* go = World::Current().CreateObject("Mouse Ray");
    Transform* t = go->transform();
    t->SetParent(panel->transform(), false);
    t->set_localRotation(Quaternion::identity());
    // The ray starts behind the panel's plane and looks along its forward axis, so it passes
    // through the panel. The x and y given by the scene are kept as the starting spot.
    offsetFromCentre.z = -backOffDistance;
    t->set_localPosition(offsetFromCentre);
    ray_ = t;

    SetClickKey();
}

void LockedMouseCursor::Start() {
    // A scene may make its event system after the cursor.
    if (ray_ && !clickKeySet_) SetClickKey();
}

void LockedMouseCursor::SetClickKey() {
    // The pad's Use / Select button clicks like the mouse button.
    auto* module = FindObjectOfType<PointerInputModule>(true);
    // clickKeySet_ stays false here, which makes Start try once more.
    if (!module) return;
    const ShipControlData* tap = Config::gamepadControlDataByEnum->at(size_t(ShipControl::Tap));
    // Only a control bound to a button can click; one bound to anything else, or to nothing, sets
    // the key to None.
    module->gamepadClickKey =
        tap && tap->hardwareType == ShipControlData::Hardware::Button ? tap->keyCode : KeyCode::None;
    clickKeySet_ = true;
}

void LockedMouseCursor::OnEnable() {
    // Awake runs before this on the same object, so ray_ already tells whether the cursor works.
    if (ray_) EventSystemWatcher::NeedEventSystem(gameObject(), true);
}

void LockedMouseCursor::OnDisable() {
    if (ray_) EventSystemWatcher::NeedEventSystem(gameObject(), false);
}

void LockedMouseCursor::OnDestroy() {
    if (ray_) EventSystemWatcher::NeedEventSystem(gameObject(), false);
}

void LockedMouseCursor::Update() {
    Transform* t = ray_.get();
    RectTransform* panel = bounds.get();
    if (!t || !panel) return;
    // Keys and pad axes give a speed, so they scale with frame time: speed 2 at sensitivity 1 and
    // 0.02 s per frame moves 0.04, or 2 units a second.
    const float s = movementSpeed * Config::cursorSensitivity * Time::deltaTime;
    // A mouse delta is already a distance: scaling it by frame time would move the dot further
    // for the same hand movement at a lower frame rate. It is scaled by one frame at the rate
    // the cursor was tuned at instead, so it feels the same there as before.
    const float m = movementSpeed * Config::cursorSensitivity / kMouseTuningFrameRate;
    float dx = 0, dy = 0;
    // An arrow and its letter held together count once, and opposite directions cancel out.
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) dx += s;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) dx -= s;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) dy += s;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) dy -= s;
    dx += m * Input::GetAxis("Mouse X") + s * PlayerMovement::GetAxisValue(ShipControl::CursorHorizontal);
    dy += m * Input::GetAxis("Mouse Y") + s * PlayerMovement::GetAxisValue(ShipControl::CursorVertical);
    offsetFromCentre.x += dx;
    offsetFromCentre.y += dy;
    if (lockedToRect) {
        const Rect r = panel->rect();
        // The rect and the offset share the panel's local space. The stored offset itself is
        // clamped: with xMax 2, a move from 1.9 by 0.3 stops at 2, and moving back responds at
        // once with no overshoot to undo.
        offsetFromCentre.x = std::clamp(offsetFromCentre.x, r.xMin(), r.xMax());
        offsetFromCentre.y = std::clamp(offsetFromCentre.y, r.yMin(), r.yMax());
    }
    t->set_localPosition(offsetFromCentre);
}

void LockedMouseCursor::Register(plat::TypeRegistry& types) {
    plat::Register<LockedMouseCursor>(types, [](TypeBuilder<LockedMouseCursor>& t) {
        t.Field("bounds", &LockedMouseCursor::bounds);
        t.Field("backOffDistance", &LockedMouseCursor::backOffDistance);
        t.Field("lockedToRect", &LockedMouseCursor::lockedToRect);
        t.Field("movementSpeed", &LockedMouseCursor::movementSpeed);
        t.Field("offsetFromCentre", &LockedMouseCursor::offsetFromCentre);
    });
}
