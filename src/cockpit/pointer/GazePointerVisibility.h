#pragma once
// Shows the gaze pointer (its circle, line and reticle) while a target is being picked, except
// with the virtual stick, which picks all the time. With hideByDefault off it shows always (the
// flat-screen cursor uses it so).
#include "platform/engine/Essentials.h"

namespace plat {
class Image;
class LineRenderer;
}  // namespace plat
class TargetByGazing;
class reticle;

class GazePointerVisibility : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GazePointerVisibility)

    plat::Ref<plat::Image> circle;
    plat::Ref<plat::LineRenderer> line;

    bool visible() const { return visible_; }
    bool hideByDefault() const { return hideByDefault_; }
    void SetHideByDefault(bool hide) {
        somethingChanged |= hide != hideByDefault_;
        hideByDefault_ = hide;
    }

    void Start() override;
    void Update() override;

private:
    plat::Ref<reticle> ret;
    plat::Ref<TargetByGazing> targetting;
    plat::Subscription onSelecting;
    bool visible_ = false;
    bool hideByDefault_ = true;
    bool somethingChanged = true;
};
