#pragma once
// An on/off switch; in a group, turning one on turns the others off.
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/ui/BoundCall.h"
#include "platform/ui/Selectable.h"

namespace plat {

class ToggleGroup;

class Toggle : public Selectable {
public:
    KORVANE_COMPONENT(Toggle)
    static void DescribeFields(TypeBuilder<Toggle>& t);
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);

    // Shown exactly while the toggle is on (its check mark); none: the state is not drawn.
    Ref<Graphic> graphic;

    Event<bool> onValueChanged;
    std::vector<BoundCall> valueChangedCalls;  // "onValueChanged": the method gets 1 or 0

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void LeaveGroup(ToggleGroup* g);  // the group is going away

private:
    void Set(bool on, bool notify);
    void ShowState() const;
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    ToggleGroup* joined_ = nullptr;
};

}  // namespace plat
