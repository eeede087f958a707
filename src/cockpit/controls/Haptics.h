#pragma once
// The controller-vibration mixer the ship's weapons, its damage and the cockpit UI send pulses to.
// So far it takes pulses in and keeps each on the controller that will play it until it ends;
// driving the vibration from them comes with controller vibration.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/FieldCodec.h"
#include "platform/xr/XRController.h"

class Haptics : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Haptics)

    enum class Source { PrimaryWeapon = 0, SecondaryWeapon = 1, Damage = 2, ActiveInteractionHand = 3 };

    struct HapticEffectBase {
        float time = 0;  // seconds
        virtual ~HapticEffectBase() = default;
        bool IsPlayable() const { return time > 0; }
    };
    // Constant amplitude and frequency for its whole length.
    struct SimpleHapticEffect : HapticEffectBase {
        float frequency = 1;
        float amplitude = 1;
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

private:
    struct ControllerPulses {
        plat::XRController controller;
        std::vector<ActiveHapticEffect> effects;
    };
    std::vector<ActiveHapticEffect>& ListFor(plat::XRController controller);

    std::vector<ControllerPulses> activeEffects;
    plat::XRController primary = plat::XRController::None;
    plat::XRController secondary = plat::XRController::None;
};

// {"time": seconds, "frequency": f, "amplitude": a}; null for none.
template <>
struct plat::FieldCodec<std::shared_ptr<Haptics::SimpleHapticEffect>> {
    static bool Read(const Json& j, std::shared_ptr<Haptics::SimpleHapticEffect>& v, LoadContext& ctx);
    static const char* Expected() { return "a haptic effect"; }
};
