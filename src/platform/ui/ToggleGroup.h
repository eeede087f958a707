#pragma once
// Toggles of which at most one is on (exactly one unless allowSwitchOff).
#include <vector>

#include "platform/engine/core/Component.h"

namespace plat {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    KORVANE_COMPONENT(ToggleGroup)

    bool allowSwitchOff = false;

    // A member turned on: the others go off, telling their listeners when notify is set.
    void NotifyToggleOn(Toggle* on, bool notify);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    // Used by the toggles as they join and leave.
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    ~ToggleGroup() override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace plat
