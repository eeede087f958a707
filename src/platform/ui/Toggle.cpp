/*
 * Keeps an on/off value, mirrors it in a graphic's enabled flag and reports changes. Clicks and
 * setters meet in Set, which updates the graphic, lets the group switch the other members off,
 * then raises the event and the bound calls. group_ is the chosen group, while joined_ is the one
 * holding this toggle in its list, set only while the toggle is enabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void Toggle::DescribeFields(TypeBuilder<Toggle>& t) {
    DescribeSelectableFields(t);
    t.Field("isOn", &Toggle::isOn_);
    t.Field("group", &Toggle::group_);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::valueChangedCalls);
}

Toggle::~Toggle() {
    if (joined_) joined_->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (joined_) joined_->Unregister(this);
    joined_ = nullptr;
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        joined_ = g;
        // A toggle that arrives already on wins: the members that were on go off.
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::LeaveGroup(ToggleGroup* g) {
    if (joined_ == g) joined_ = nullptr;
}

void Toggle::ShowState() const {
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->set_enabled(isOn_);
}

// Also each frame, so a mark named after the toggle woke is right from the next frame.
void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowState();
}

void Toggle::OnEnable() {
    ShowState();
    if (ToggleGroup* g = group_.get()) {
        g->Register(this);
        joined_ = g;
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (joined_) joined_->Unregister(this);
    joined_ = nullptr;
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    // Listeners may destroy this toggle, so self is checked before its members are used again.
    Ref<Toggle> self(this);
    if (on && joined_) joined_->NotifyToggleOn(this, notify);
    if (!notify || !self) return;
    onValueChanged.Raise(on);
    if (self) BoundCall::InvokeAll(valueChangedCalls, on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // The one that is on in a group stays on unless the group lets it go.
    if (isOn_ && joined_ && !joined_->allowSwitchOff) return;
    set_isOn(!isOn_);
}

void Toggle::Register(TypeRegistry& types) {
    plat::Register<Toggle>(types, &Toggle::DescribeFields);
}

}  // namespace plat
