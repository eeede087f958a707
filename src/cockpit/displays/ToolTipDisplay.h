#pragma once
// The gaze tool tip: shown in front of the element the pointer rests on after a delay, hidden a
// little after it leaves.
#include <string_view>

#include "platform/engine/Essentials.h"

namespace plat {
class Text;
}

class ToolTipDisplay : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ToolTipDisplay)

    enum class State { Hidden = 0, NeedToShow = 1, Showing = 2, NeedToHide = 3 };

    plat::Ref<plat::Text> display;
    float showDelay = 2;
    float hideDelay = 0.5f;
    float floatInFrontDistance = 0.01f;

    State state() const { return state_; }
    plat::GameObject* canvas() const { return canvas_.get(); }

    void NeedToShow(plat::Transform* subject, std::string_view text);
    void NeedToHide();

    void Awake() override;
    void Update() override;

private:
    void Hide();

    plat::Ref<plat::GameObject> canvas_;
    plat::Ref<plat::Transform> subject;
    double startTime = 0, endTime = 0;
    State state_ = State::Hidden;
};
