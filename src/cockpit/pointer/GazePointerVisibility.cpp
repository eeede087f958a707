/*
 * Switches the circle, line and reticle together, but only in an Update that follows a raised
 * change flag. The target selection event and SetHideByDefault raise it. If hiding is already off
 * at Start, the flag stays up so that the first Update shows the pointer.
 */
#include "cockpit/pointer/GazePointerVisibility.h"

#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/radar/reticle.h"
#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"

using namespace plat;

void GazePointerVisibility::Start() {
    ret = GetComponent<reticle>();
    targetting = transform()->root()->gameObject()->GetComponentInChildren<TargetByGazing>();
    // Until the first change the pointer keeps the state the scene gives it.
    somethingChanged = !hideByDefault_;
    if (targetting)
        onSelecting = targetting->OnSelectingTargetChanged.Add([this] { somethingChanged = true; });
}

void GazePointerVisibility::Update() {
    if (!somethingChanged) return;
    somethingChanged = false;
    // The controller setting is read only here, so changing it alone has no effect until the next
    // flagged change.
    const bool want = !hideByDefault_ || (targetting && targetting->SelectingTarget() &&
                                          Config::motionControllers != Config::ControllerType::Virtual);
    // visible_ starts false whatever the scene shows, so a first result of false leaves the parts
    // as they are.
    if (want == visible_) return;
    visible_ = want;
    if (circle) circle->set_enabled(want);
    if (line) line->set_enabled(want);
    if (ret) ret->set_enabled(want);
}

void GazePointerVisibility::Register(plat::TypeRegistry& types) {
    plat::Register<GazePointerVisibility>(types, [](TypeBuilder<GazePointerVisibility>& t) {
        t.Field("circle", &GazePointerVisibility::circle);
        t.Field("line", &GazePointerVisibility::line);
    });
}
