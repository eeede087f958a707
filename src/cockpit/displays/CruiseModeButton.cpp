/*
 * Colours the cruise button from the engine's state on each frame and passes presses on to the
 * engine. A press also starts Dip, which runs Slide twice, in and back out, as coroutines beside
 * Update.
 */
#include "cockpit/displays/CruiseModeButton.h"

#include "flight/drives/Engine.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"

using namespace plat;

namespace {
constexpr float kDepth = 0.0016f;
constexpr float kTime = 0.05f;

// Moves t along its own z by `by` over kTime, easing in quadratically.
Routine Slide(Transform* t, float by) {
    // The axis is turned by the local rotation because localPosition is measured in the parent's
    // frame.
    const Vector3 start = t->localPosition();
    const Vector3 axis = t->localRotation() * Vector3::forward();
    for (float e = 0; e < kTime;) {
        co_await Wait::NextFrame();
        e += Time::deltaTime;
        // Progress is set to exactly 1 on the last step, so the whole offset is covered whatever
        // the frame times; halfway through, at 0.025 s, it is 0.25.
        const float k = e >= kTime ? 1 : (e / kTime) * (e / kTime);
        t->set_localPosition(start + axis * (by * k));
    }
}
}  // namespace

void CruiseModeButton::Start() {
    // Searched from the root, as the engine need not be a parent of the button.
    engine = transform()->root()->gameObject()->GetComponentInChildren<Engine>();
}

void CruiseModeButton::Update() {
    if (!buttonBackground) return;
    // Stays the colour when there is no engine or its state has no case below.
    Color c = tooSlow;
    if (Engine* e = engine.get()) {
        switch (e->State()) {
            case EngineState::Cruise:
                c = active;
                break;
            case EngineState::Charging:
                c = charging;
                break;
            case EngineState::Active:
                // A ship without forward speed can never be fast enough.
                if (e->maxForwardSpeed > 0 && e->speed / e->maxForwardSpeed > e->minPercentToEnterCruise)
                    c = ready;
                break;
            default:
                break;
        }
    }
    buttonBackground->color = c;
}

void CruiseModeButton::OnButtonPressed() {
    if (engine) engine->ToggleCruise();
    if (buttonCanvas) StartCoroutine(Dip());
}

Routine CruiseModeButton::Dip() {
    Transform* t = buttonCanvas->transform();
    StartCoroutine(Slide(t, kDepth));
    // Slightly longer than kTime, so the inward slide has normally ended before the return reads
    // its starting position.
    co_await Wait::Seconds(0.06);
    // Tested again because the canvas may have been destroyed during the wait.
    if (buttonCanvas) StartCoroutine(Slide(t, -kDepth));
}

void CruiseModeButton::Register(plat::TypeRegistry& types) {
    plat::Register<CruiseModeButton>(types, [](TypeBuilder<CruiseModeButton>& t) {
        t.Field("buttonCanvas", &CruiseModeButton::buttonCanvas);
        t.Field("buttonBackground", &CruiseModeButton::buttonBackground);
        t.Field("tooSlow", &CruiseModeButton::tooSlow);
        t.Field("ready", &CruiseModeButton::ready);
        t.Field("charging", &CruiseModeButton::charging);
        t.Field("active", &CruiseModeButton::active);
        t.Bind("OnButtonPressed", &CruiseModeButton::OnButtonPressed);
    });
}
