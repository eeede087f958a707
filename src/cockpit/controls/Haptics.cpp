/*
 * Keeps a list of running vibration pulses for each controller. Start looks up which controllers
 * fire the two weapons, AddHapticPulse turns a source into one or two of these lists, and Update
 * drops the pulses that have run out. The lookup happens once, so before Start weapon and damage
 * pulses go nowhere.
 */
#include "cockpit/controls/Haptics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cockpit/controls/ShipControl.h"
#include "core/Config.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void Haptics::Start() {
    Config::Init();
    primary = Config::GetControllerFor(ShipControl::PrimaryFire);
    secondary = Config::GetControllerFor(ShipControl::SecondaryFire);
    ListFor(XRController::LTouch);
    ListFor(XRController::RTouch);
}

// Adds an empty list for a controller not seen before. That may move the vector's contents, so use
// the returned reference before asking for another controller.
std::vector<Haptics::ActiveHapticEffect>& Haptics::ListFor(XRController controller) {
    for (ControllerPulses& c : activeEffects)
        if (c.controller == controller) return c.effects;
    activeEffects.push_back(ControllerPulses{controller, {}});
    return activeEffects.back().effects;
}

const std::vector<Haptics::ActiveHapticEffect>& Haptics::ActiveEffects(XRController controller) const {
    // Lets a const call for an unknown controller return a reference without adding a list.
    static const std::vector<ActiveHapticEffect> none;
    for (const ControllerPulses& c : activeEffects)
        if (c.controller == controller) return c.effects;
    return none;
}

void Haptics::AddHapticPulse(Source source, std::shared_ptr<const HapticEffectBase> effect) {
    if (!effect || !effect->IsPlayable()) return;
    // A damage pulse is copied to both lists, but the copies share one effect and start time.
    const ActiveHapticEffect pulse{std::move(effect), Time::time};
    switch (source) {
        case Source::PrimaryWeapon:
            if (primary != XRController::None) ListFor(primary).push_back(pulse);
            break;
        case Source::SecondaryWeapon:
            if (secondary != XRController::None) ListFor(secondary).push_back(pulse);
            break;
        case Source::Damage:
            if (primary != XRController::None) ListFor(primary).push_back(pulse);
            if (secondary != XRController::None) ListFor(secondary).push_back(pulse);
            break;
        case Source::ActiveInteractionHand:
            // The UI ray's hand; the right one until the scene can say which hand carries it.
            ListFor(XRController::RTouch).push_back(pulse);
            break;
    }
}

void Haptics::Update() {
    const double now = Time::time;
    // A pulse of 0.25 s started at 10.0 is still kept at 10.25 and goes on the first update after
    // that.
    for (ControllerPulses& c : activeEffects)
        std::erase_if(c.effects,
                      [now](const ActiveHapticEffect& a) { return a.starttime + a.effect->time < now; });
}

void Haptics::Register(TypeRegistry& types) {
    plat::Register<Haptics>(types);
}

// Null loads as no effect, and anything else but an object fails with the old value untouched.
// Absent or non-numeric entries keep their defaults, so an effect without "time" has length 0 and
// AddHapticPulse ignores it.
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
