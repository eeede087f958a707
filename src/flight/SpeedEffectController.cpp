/*
 * Each frame Update turns the ship's speed into a fraction of its maximum, asks RateAt for an
 * emission and plays, adjusts or stops each effect's particles. Start must first copy the authored
 * emission rates into max, because Update then overwrites them on the particle systems. The state
 * and current fields remember what was last applied, so the particle systems are called only on a
 * change.
 */
#include "flight/SpeedEffectController.h"

#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/WarpDrive.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Essentials.h"
#include "platform/render/ParticleSystem.h"

#include <nlohmann/json.hpp>

using namespace plat;

// Fails on a missing or unreadable effect and on an optional key that is present but unreadable.
// Optional keys left out keep the struct's defaults, since v is reset first.
bool plat::FieldCodec<SpeedEffectController::SpeedEffect>::Read(const Json& j, SpeedEffectController::SpeedEffect& v,
                                                               LoadContext& ctx) {
    if (!j.is_object() || !j.contains("effect")) return false;
    v = SpeedEffectController::SpeedEffect{};
    if (!FieldCodec<Ref<ParticleSystem>>::Read(j.at("effect"), v.effect, ctx)) return false;
    for (auto [key, field] : {std::pair{"minSpeedPercent", &v.minSpeedPercent},
                              {"peakSpeedPercent", &v.peakSpeedPercent},
                              {"maxSpeedPercent", &v.maxSpeedPercent}}) {
        if (j.contains(key) && !FieldCodec<float>::Read(j.at(key), *field, ctx)) return false;
    }
    return !j.contains("requiredState") || FieldCodec<EngineState>::Read(j.at("requiredState"), v.requiredState, ctx);
}

void SpeedEffectController::Register(TypeRegistry& types) {
    plat::Register<SpeedEffectController>(types, [](TypeBuilder<SpeedEffectController>& t) {
        t.Field("effects", &SpeedEffectController::effects);
        t.Field("warp", &SpeedEffectController::warp);
        t.Field("hyper", &SpeedEffectController::hyper);
        t.Field("engine", &SpeedEffectController::engine);
        t.Field("dustMotes", &SpeedEffectController::dustMotes);
        t.Field("debris", &SpeedEffectController::debris);
        t.Bind("NeedMotes", &SpeedEffectController::NeedMotes);
    });
}

// With the default speeds and a max of 40, s = 0.5 gives 40, and s = 0 or s = 1 gives 0. A rate of
// 0.9 truncates to 0, which Update treats as stopped.
int SpeedEffectController::SpeedEffect::RateAt(float s) const {
    const float rate = s >= peakSpeedPercent ? MyUtils::MapInterval(s, peakSpeedPercent, maxSpeedPercent, max, 0)
                                             : MyUtils::MapInterval(s, minSpeedPercent, peakSpeedPercent, 0, max);
    return int(rate);
}

void SpeedEffectController::NeedMotes(bool need) {
    if (!need) plat::Destroy(gameObject());
}

void SpeedEffectController::Start() {
    if (!*Config::dust) {
        plat::Destroy(gameObject());
        return;
    }
    for (SpeedEffect& e : effects)
        if (ParticleSystem* p = e.effect.get()) e.max = p->emissionRate;
}

void SpeedEffectController::Update() {
    const WarpDrive* w = warp.get();
    const HyperDrive* h = hyper.get();
    // A drive that is not set does not hold the effects back.
    const bool allowed = !(w && w->state == EngineState::Active) && !(h && h->state == EngineState::Active);
    const Engine* eng = engine.get();
    // The check avoids a division by zero. Without an engine s is 0 and the state None, so an
    // effect that requires a state stays stopped.
    const float s = eng && eng->maxForwardSpeed > 0 ? eng->speed / eng->maxForwardSpeed : 0;
    const EngineState engineState = eng ? eng->State() : EngineState::None;
    for (SpeedEffect& e : effects) {
        ParticleSystem* p = e.effect.get();
        if (!p) continue;
        const int rate = e.RateAt(s);
        if (rate >= 1 && allowed && (e.requiredState == EngineState::None || e.requiredState == engineState)) {
            // The initial Unknown differs from both other states, so the first frame issues a Play
            // or a Stop whatever the particles were doing.
            if (e.state != SpeedEffect::ParticleState::Playing) {
                p->Play();
                e.state = SpeedEffect::ParticleState::Playing;
            }
            // A stop leaves current as it is: the system still has that rate, and resuming at the
            // same one needs no new call.
            if (rate != e.current) {
                MyUtils::SetEmissionRate(p, float(rate));
                e.current = rate;
            }
        } else if (e.state != SpeedEffect::ParticleState::Stopped) {
            p->Stop();
            e.state = SpeedEffect::ParticleState::Stopped;
        }
    }
}
