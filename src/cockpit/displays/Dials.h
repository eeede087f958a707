#pragma once
// The five cockpit gauges: armour, speed (with the requested speed), primary and secondary
// ammunition, and the target's armour with its distance. Fills change every frame; texts and
// the slower readouts every eighth frame.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/engine/scene/TemplateRef.h"

class Bar;
class Dial;
class Engine;
class Health;
class PlayerEnvironment;
class TargetByGazing;
class WeaponSystem;
class radarTracked;

class Dials : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Dials)

    static constexpr int throttle = 8;

    plat::Ref<plat::Transform> armorPosition, speedPosition, primaryPosition, secondaryPosition,
        targetPosition;
    std::string armorIcon, speedIcon, primaryIcon, secondaryIcon, targetIcon;
    plat::Color armorColour, speedColour, primaryColour, secondaryColour, targetColour;
    std::string armorToolTip, speedToolTip, primaryToolTip, secondaryToolTip, targetToolTip;
    plat::TemplateRef dialTemplate, barTemplate;
    plat::Ref<Dial> requestedSpeed;
    bool create = true;  // build the gauges from the templates; else take those under the positions

    plat::Ref<Dial> armor, speed, target;
    plat::Ref<Bar> primary, secondary;

    bool ready() const { return ready_; }

    void TargetChanged(radarTracked* t);
    void UpdateTarget();

    void Start() override;
    void Update() override;

private:
    plat::Routine Build();
    Dial* MakeDial(plat::Transform* at, const std::string& icon, plat::Color colour);
    Bar* MakeBar(plat::Transform* at, const std::string& icon, plat::Color colour);
    void UpdateEnvironmentText();

    plat::Ref<Health> health;
    plat::Ref<Engine> engine;
    plat::Ref<PlayerEnvironment> playerEnv;
    plat::Ref<WeaponSystem> ws;
    plat::Ref<TargetByGazing> targetting;
    plat::Ref<Health> targetHealth;
    plat::Subscription onTarget, onEngine, onEnv;
    bool envOrEngChanged = true;
    bool showingTargetDistance = false;
    bool ready_ = false;
    int throttleCount = 0;
};
