#pragma once
// A developer's histogram of frame rates over the last second (only with Config::fps on): one
// bar per whole rate from 0 to 120, filled by the frames at that rate, full at 60.
#include <array>

#include "platform/engine/core/Component.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"

class AdvancedFPS : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AdvancedFPS)

    static constexpr int MAX_FPS = 120;

    plat::TemplateRef barTemplate;  // an image
    plat::Color primaryColor{1, 1, 1, 1};    // even rates
    plat::Color secondaryColor{0.6f, 0.6f, 0.6f, 1};  // odd rates
    float resetAfter = 1;
    std::array<int, MAX_FPS + 1> counts{};
    std::array<plat::Ref<plat::Image>, MAX_FPS + 1> bars{};
    double lastReset = 0;
    double lastFrameTime = 0;
    float storedFrameTime = 0;
    plat::Ref<plat::LayoutGroup> layoutGroup;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
