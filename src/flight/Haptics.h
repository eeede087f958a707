#pragma once
// The controller-vibration mixer the ship's weapons, its damage and the cockpit UI send pulses to.
// Each frame the strongest running pulse of a controller drives its vibration: the touch
// controllers through the headset, the game pad through its two rumble motors.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/FieldCodec.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/xr/XRController.h"

class InteractionHand;

class Haptics : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Haptics)

    enum class Source { PrimaryWeapon = 0, SecondaryWeapon = 1, Damage = 2, ActiveInteractionHand = 3 };

    struct HapticSample {
        float amplitude = 0;
        float frequency = 0;
    };
    struct HapticEffectBase {
        float time = 0;  // seconds
        virtual ~HapticEffectBase() = default;
        bool IsPlayable() const { return time > 0; }
        // Amplitude and frequency at a point of its course, 0..1.
        virtual HapticSample Sample(float progress) const = 0;
    };
    // Amplitude and frequency as curves over its course.
    struct HapticEffect : HapticEffectBase {
        plat::AnimationCurve amplitude, frequency;
        HapticSample Sample(float progress) const override {
            return {amplitude.Evaluate(progress), frequency.Evaluate(progress)};
        }
    };
    // Constant amplitude and frequency for its whole length.
    struct SimpleHapticEffect : HapticEffectBase {
        float frequency = 1;
        float amplitude = 1;
        HapticSample Sample(float) const override { return {amplitude, frequency}; }
    };
    struct ActiveHapticEffect {
        std::shared_ptr<const HapticEffectBase> effect;  // shared with its sender
        double starttime = 0;
    };

    // Starts a pulse on the controller the source stands for; an effect without length is ignored.
    void AddHapticPulse(Source source, std::shared_ptr<const HapticEffectBase> effect);
    // The running pulses of a controller, oldest first.
    const std::vector<ActiveHapticEffect>& ActiveEffects(plat::XRController controller) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct ControllerPulses {
        plat::XRController controller;
        std::vector<ActiveHapticEffect> effects;
        bool playing = false;
    };
    ControllerPulses& EntryFor(plat::XRController controller);
    std::vector<ActiveHapticEffect>& ListFor(plat::XRController controller) { return EntryFor(controller).effects; }
    void PlayFor(ControllerPulses& c, double now);
    void Set(plat::XRController controller, HapticSample s, float seconds);

    std::vector<ControllerPulses> activeEffects;
    plat::XRController primary = plat::XRController::None;
    plat::XRController secondary = plat::XRController::None;
    plat::Ref<InteractionHand> inputSelector;  // the cockpit's input selector
};

// {"time": seconds, "frequency": f, "amplitude": a}; null for none.
template <>
struct plat::FieldCodec<std::shared_ptr<Haptics::SimpleHapticEffect>> {
    static bool Read(const Json& j, std::shared_ptr<Haptics::SimpleHapticEffect>& v, LoadContext& ctx);
    static const char* Expected() { return "a haptic effect"; }
};

// As the simple effect, or with "amplitude" and "frequency" as curves over the course 0..1.
template <>
struct plat::FieldCodec<std::shared_ptr<Haptics::HapticEffectBase>> {
    static bool Read(const Json& j, std::shared_ptr<Haptics::HapticEffectBase>& v, LoadContext& ctx);
    static const char* Expected() { return "a haptic effect"; }
};
