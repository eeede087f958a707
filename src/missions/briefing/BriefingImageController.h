#pragma once
// The briefing projection's picture: fitted into the frame it was laid out with, whole and
// upright, with an optional ring that points at a part of it.
#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

namespace plat {
class RawImage;
class RectTransform;
}  // namespace plat

class BriefingImageController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BriefingImageController)

    plat::Ref<plat::RawImage> slideImage;
    plat::Ref<plat::RectTransform> highlighterIcon;  // a sibling of the picture, centred with it
    int rawImageOriginWidth = 0, rawImageOriginHeight = 0;
    float highlighterDefaultSize = 1;

    // "Briefing/Images/<name>"; a missing picture is logged and the shown one stays.
    void ShowImage(const std::string& resourceName);
    // x, y in half-widths of the frame from its centre, z the ring's size factor; none hides it.
    void Highlight(const std::optional<plat::Vector3>& h);
    void Clear();

    void Awake() override;
};
