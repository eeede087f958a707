#pragma once
// The target monitor: the target's name, range and armour, refreshed five times a second.
#include <string>

#include "platform/engine/Essentials.h"

namespace plat {
class ProgressBar;
class Text;
}  // namespace plat
class Health;
class TargetByGazing;
class radarTracked;

class TargetMonitor : public plat::Behaviour {
public:
    KORVANE_COMPONENT(TargetMonitor)

    plat::Ref<plat::Text> target, range;
    plat::Ref<plat::ProgressBar> armour;

    const std::string& targetName() const { return targetName_; }

    void TargetChanged(radarTracked* t);
    void UpdateTarget();

    void Start() override;

private:
    void ShowArmour(bool show);

    plat::Ref<TargetByGazing> targetting;
    plat::Ref<Health> targetHealth;
    plat::Subscription onTarget;
    bool showingArmour = true;
    std::string targetName_ = "NONE";
    std::string text;
};
