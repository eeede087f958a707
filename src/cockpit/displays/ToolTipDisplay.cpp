/*
 * A small state machine driven by timestamps: NeedToShow and NeedToHide only record a request and
 * its time, and Update opens or closes the canvas once the delay has passed. While the subject is
 * active, Update also keeps the tip in front of it and turned to match.
 */
#include "cockpit/displays/ToolTipDisplay.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Text.h"

using namespace plat;

void ToolTipDisplay::Awake() {
    // Only the child is switched off; this object stays active so that its Update can run.
    if (transform()->childCount() > 0) {
        canvas_ = transform()->GetChild(0)->gameObject();
        canvas_->SetActive(false);
    }
}

void ToolTipDisplay::NeedToShow(Transform* s, std::string_view text) {
    subject = s;
    if (display) display->set_text(text);
    // A tip already showing takes the new text and place without another delay; in any other state
    // the wait starts again from now.
    if (state_ != State::Showing) {
        state_ = State::NeedToShow;
        startTime = Time::time;
    }
}

void ToolTipDisplay::NeedToHide() {
    state_ = State::NeedToHide;
    endTime = Time::time;
}

void ToolTipDisplay::Hide() {
    if (canvas_) canvas_->SetActive(false);
    if (display) display->set_text("");
    state_ = State::Hidden;
}

void ToolTipDisplay::Update() {
    const double now = Time::time;
    Transform* s = subject.get();
    if (s && s->gameObject()->activeInHierarchy()) {
        Transform* t = transform();
        t->set_position(s->position() - s->forward() * floatInFrontDistance);
        t->LookAt(s->position(), s->up());
    } else if (state_ == State::NeedToHide) {
        if (now - endTime > hideDelay) Hide();
        return;
    } else {
        // The subject is gone or inactive and no hide was requested, so the tip closes at once,
        // without hideDelay.
        if (state_ != State::Hidden) Hide();
        return;
    }
    // With a showDelay of 2, a request made at 10 s opens the tip on the first update after 12 s.
    if (state_ == State::NeedToShow && now - startTime > showDelay) {
        if (canvas_) canvas_->SetActive(true);
        state_ = State::Showing;
    } else if (state_ == State::NeedToHide && now - endTime > hideDelay) {
        Hide();
    }
}

void ToolTipDisplay::Register(plat::TypeRegistry& types) {
    plat::Register<ToolTipDisplay>(types, [](TypeBuilder<ToolTipDisplay>& t) {
        t.Field("display", &ToolTipDisplay::display);
        t.Field("showDelay", &ToolTipDisplay::showDelay);
        t.Field("hideDelay", &ToolTipDisplay::hideDelay);
        t.Field("floatInFrontDistance", &ToolTipDisplay::floatInFrontDistance);
    });
}
