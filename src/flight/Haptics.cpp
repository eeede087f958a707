/*
 * Mixes timed vibration pulses into one output per controller. AddHapticPulse stamps a pulse and
 * files it in the list of the controller its source maps to; Update then samples those lists,
 * sends the strongest result through Set and drops what has ended. Start must come first, as it
 * resolves which controllers the weapons use. The codecs at the end build the effects from JSON,
 * either constant or curved.
 */
#include "flight/Haptics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/controls/ShipControl.h"
#include "core/Config.h"
#include "core/InteractionHand.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"

using namespace plat;

// Config is initialised before its bindings are read. They are read once and kept, so a binding
// changed later has no effect on a running mixer.
void Haptics::Start() {
    Config::Init();
    primary = Config::GetControllerFor(ShipControl::PrimaryFire);
    secondary = Config::GetControllerFor(ShipControl::SecondaryFire);
    // The pad's entry too, so a pulse never grows the list of controllers mid-flight.
    EntryFor(XRController::LTouch);
    EntryFor(XRController::RTouch);
    EntryFor(XRController::Gamepad);
    inputSelector = FindObjectOfType<InteractionHand>();
}

// Finds the entry or adds one. Adding may reallocate the vector, so a reference returned earlier
// must not be held across a call for a new controller.
Haptics::ControllerPulses& Haptics::EntryFor(XRController controller) {
    for (ControllerPulses& c : activeEffects)
        if (c.controller == controller) return c;
    activeEffects.push_back(ControllerPulses{controller, {}, false});
    return activeEffects.back();
}

// Unlike EntryFor this adds nothing; an unknown controller gets a shared empty list, which keeps
// the returned reference valid.
const std::vector<Haptics::ActiveHapticEffect>& Haptics::ActiveEffects(XRController controller) const {
    static const std::vector<ActiveHapticEffect> none;
    for (const ControllerPulses& c : activeEffects)
        if (c.controller == controller) return c.effects;
    return none;
}

void Haptics::AddHapticPulse(Source source, std::shared_ptr<const HapticEffectBase> effect) {
    // PlayFor divides by the effect's length, so a zero or negative one must not get into a list.
    if (!effect || !effect->IsPlayable()) return;
    const ActiveHapticEffect pulse{std::move(effect), Time::time};
    switch (source) {
        case Source::PrimaryWeapon:
            if (primary != XRController::None) ListFor(primary).push_back(pulse);
            break;
        case Source::SecondaryWeapon:
            if (secondary != XRController::None) ListFor(secondary).push_back(pulse);
            break;
        case Source::Damage:
            // With both weapons on one controller the pulse is filed there twice. That does not
            // double the strength, because pulses compete and are not summed.
            if (primary != XRController::None) ListFor(primary).push_back(pulse);
            if (secondary != XRController::None) ListFor(secondary).push_back(pulse);
            break;
        case Source::ActiveInteractionHand:
            // The hand that carries the UI ray; the right one when the scene has no selector.
            ListFor(!inputSelector || inputSelector->rightHandActive ? XRController::RTouch : XRController::LTouch)
                .push_back(pulse);
            break;
    }
}

void Haptics::Update() {
    const double now = Time::time;
    for (ControllerPulses& c : activeEffects) PlayFor(c, now);
    // A pulse started at 10 with length 0.5 is kept at 10.5 and removed on the first frame after
    // it.
    for (ControllerPulses& c : activeEffects)
        std::erase_if(c.effects,
                      [now](const ActiveHapticEffect& a) { return a.starttime + a.effect->time < now; });
}

void Haptics::PlayFor(ControllerPulses& c, double now) {
    if (c.controller != XRController::LTouch && c.controller != XRController::RTouch &&
        c.controller != XRController::Gamepad)
        return;
    HapticSample best;
    float left = 0;  // seconds the winning pulse still runs
    for (const ActiveHapticEffect& a : c.effects) {
        // Started at 10 with length 0.5, at 10.2 the progress is 0.4 and 0.3 s are left. Ended
        // pulses can still be listed here, since Update removes them after playing; the range
        // check skips them.
        const double progress = (now - a.starttime) / double(a.effect->time);
        if (progress < 0 || progress > 1) continue;
        const HapticSample s = a.effect->Sample(float(progress));
        // Strictly stronger: the first of equal pulses keeps the controller.
        if (s.amplitude > best.amplitude) {
            best = s;
            left = float(a.starttime + a.effect->time - now);
        }
    }
    // Strength alone picks the winner, so a strongest pulse with frequency 0 silences the
    // controller even if a weaker one has a pitch.
    if (best.amplitude > 0 && best.frequency > 0) {
        Set(c.controller, best, left);
        c.playing = true;
    } else if (c.playing) {
        // Stopped once, so a silent controller costs no calls.
        Set(c.controller, HapticSample{}, 0);
        c.playing = false;
    }
}

// The duration reaches the game pad only. A touch controller keeps its last setting until the next
// call, which is why PlayFor sends an explicit stop.
void Haptics::Set(XRController controller, HapticSample s, float seconds) {
    if (controller != XRController::Gamepad) {
        Headset::Get().SetControllerVibration(s.frequency, s.amplitude, controller);
        return;
    }
    // A pad has no pitch, only a heavy and a light motor: the frequency shares the strength
    // between them, low frequencies on the heavy one.
    const float f = std::clamp(s.frequency, 0.0f, 1.0f);
    // Amplitude 0.8 at frequency 0.25 gives 0.6 to the heavy motor and 0.2 to the light one.
    InputSystem::Current().SetGamepadRumble(s.amplitude * (1 - f), s.amplitude * f, seconds);
}

// Update no longer runs after this, so a vibration still on would not be stopped by it.
void Haptics::OnDestroy() {
    Headset::Get().SetControllerVibration(0, 0, XRController::LTouch);
    Headset::Get().SetControllerVibration(0, 0, XRController::RTouch);
    for (ControllerPulses& c : activeEffects)
        if (c.controller == XRController::Gamepad && c.playing) Set(c.controller, HapticSample{}, 0);
}

void Haptics::Register(TypeRegistry& types) {
    plat::Register<Haptics>(types);
}

// Returns false only for a value that is neither null nor an object. A missing key keeps its
// default, and a key of the wrong type is reported but also keeps it, so the effect still loads.
bool plat::FieldCodec<std::shared_ptr<Haptics::SimpleHapticEffect>>::Read(
    const Json& j, std::shared_ptr<Haptics::SimpleHapticEffect>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_object()) return false;
    auto e = std::make_shared<Haptics::SimpleHapticEffect>();
    for (auto [name, field] : {std::pair{"time", &e->time}, std::pair{"frequency", &e->frequency},
                               std::pair{"amplitude", &e->amplitude}}) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_number()) {
            ctx.Error(std::string("haptic effect: '") + name + "' is not a number");
            continue;
        }
        *field = it->get<float>();
    }
    v = std::move(e);
    return true;
}

bool plat::FieldCodec<std::shared_ptr<Haptics::HapticEffectBase>>::Read(
    const Json& j, std::shared_ptr<Haptics::HapticEffectBase>& v, LoadContext& ctx) {
    auto isCurve = [&j](const char* name) {
        auto it = j.find(name);
        return it != j.end() && (it->is_object() || it->is_array());
    };
    // One object or array under either name selects the curved form. Everything else, null
    // included, goes to the simple reader, so null gives an empty pointer and counts as success.
    if (!j.is_object() || (!isCurve("amplitude") && !isCurve("frequency"))) {
        std::shared_ptr<Haptics::SimpleHapticEffect> simple;
        if (!FieldCodec<std::shared_ptr<Haptics::SimpleHapticEffect>>::Read(j, simple, ctx)) return false;
        v = std::move(simple);
        return true;
    }
    auto e = std::make_shared<Haptics::HapticEffect>();
    // A constant beside a curve is a flat curve.
    for (auto [name, curve] : {std::pair{"amplitude", &e->amplitude}, std::pair{"frequency", &e->frequency}}) {
        auto it = j.find(name);
        // A missing curve is flat at 1, the same default as in the simple effect.
        if (it == j.end()) {
            *curve = AnimationCurve::Linear(0, 1, 1, 1);
        } else if (it->is_number()) {
            *curve = AnimationCurve::Linear(0, it->get<float>(), 1, it->get<float>());
        } else if (!FieldCodec<AnimationCurve>::Read(*it, *curve, ctx)) {
            ctx.Error(std::string("haptic effect: '") + name + "' is not a curve");
        }
    }
    // Without a valid time the length stays 0, and AddHapticPulse ignores the effect.
    if (auto it = j.find("time"); it != j.end()) {
        if (it->is_number())
            e->time = it->get<float>();
        else
            ctx.Error("haptic effect: 'time' is not a number");
    }
    v = std::move(e);
    return true;
}
