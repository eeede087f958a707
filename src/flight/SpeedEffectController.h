#pragma once
// The player ship's speed streaks: each effect's emission rises from nothing at
// `minSpeedPercent` of full speed to its full rate at `peakSpeedPercent` and falls back to
// nothing at `maxSpeedPercent`, optionally only in one engine state. They stop in warp and hyper
// transit; with the dust setting off the whole object goes.
#include <vector>

#include "flight/drives/EngineState.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/FieldCodec.h"

namespace plat {
class ParticleSystem;
}
class Engine;
class HyperDrive;
class WarpDrive;

class SpeedEffectController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SpeedEffectController)

    struct SpeedEffect {
        enum class ParticleState { Unknown = 0, Stopped = 1, Playing = 2 };

        plat::Ref<plat::ParticleSystem> effect;
        float minSpeedPercent = 0;
        float peakSpeedPercent = 0.5f;
        float maxSpeedPercent = 1;
        EngineState requiredState = EngineState::None;  // None: any state
        float max = 0;     // full emission: the effect's own rate, read at the start
        int current = -1;  // the rate last applied
        ParticleState state = ParticleState::Unknown;

        // The emission at a speed fraction s, truncated to whole particles per second.
        int RateAt(float s) const;
    };

    std::vector<SpeedEffect> effects;
    plat::Ref<WarpDrive> warp;
    plat::Ref<HyperDrive> hyper;
    plat::Ref<Engine> engine;
    plat::Ref<plat::ParticleSystem> dustMotes, debris;  // referenced for missions; not driven here

    // A mission switches the speed effects off for good (false); true changes nothing.
    void NeedMotes(bool need);

    void Start() override;
    void Update() override;
};

// In content: {"effect": path, "minSpeedPercent": .., "peakSpeedPercent": .., "maxSpeedPercent":
// .., "requiredState": engine state}; every key but "effect" may be left out.
template <>
struct plat::FieldCodec<SpeedEffectController::SpeedEffect> {
    static bool Read(const plat::Json& j, SpeedEffectController::SpeedEffect& v, plat::LoadContext& ctx);
    static const char* Expected() { return "{\"effect\": path, \"peakSpeedPercent\": number, ...}"; }
};
