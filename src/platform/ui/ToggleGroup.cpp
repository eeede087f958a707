/*
 * Keeps a list of joined toggles, in joining order and without owning them, and switches the
 * others off when one turns on. Toggles add and remove themselves; the group only calls back.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
ToggleGroup::~ToggleGroup() {
    // Clears each toggle's back pointer, so none calls Unregister on a dead group later.
    for (Toggle* t : toggles_) t->LeaveGroup(this);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // A copy: listeners may move toggles between groups.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        // Switching off does not come back here, since Toggle::Set notifies the group only for on.
        if (t != on && t->isOn()) {
            if (notify)
                t->set_isOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // allowSwitchOff is not consulted here; Toggle checks it on clicks.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        if (notify)
            t->set_isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::Register(TypeRegistry& types) {
    plat::Register<ToggleGroup>(
        types, [](TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); });
}

}  // namespace plat
