#pragma once
// The target HUD's bars: own and target armour as vertical bars, and whether each weapon set
// can reach the target (white) or not (grey).
#include "platform/engine/Essentials.h"

namespace plat {
class Image;
class Text;
}  // namespace plat
class Health;
class TargetByGazing;
class WeaponSystem;
class radarTracked;

class TargetHud : public plat::Behaviour {
public:
    KORVANE_COMPONENT(TargetHud)

    plat::Ref<plat::Image> healthBar, targetBar;
    plat::Ref<plat::Text> pri, sec;

    void TargetChanged(radarTracked* t);

    void Start() override;
    void Update() override;

private:
    void SetHeight(plat::Image* bar, float fraction);

    plat::Ref<TargetByGazing> targetting;
    plat::Ref<Health> health;
    plat::Ref<WeaponSystem> ws;
    plat::Ref<Health> targetHealth;
    plat::Subscription onTarget;
    float fullHealthHeight = 0;
};
