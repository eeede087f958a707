#pragma once
// A developer's frame-rate meter (only with Config::fps on): the rate of the last frame and the
// headset's CPU and GPU levels, "72 3/3".
#include "platform/engine/core/Component.h"
#include "platform/ui/Text.h"

class BasicFps : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BasicFps)

    plat::Ref<plat::Text> text;
    double lastFrameTime = 0;
    float storedFrameTime = 1;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool measured_ = false;
};
