/*
 * Keeps a number within a range and lets the pointer set it. A press or drag becomes a fraction
 * along the slider's direction, then a value, and goes through Set, which normalises it, stores it
 * and tells the listeners when it changed.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void Slider::DescribeFields(TypeBuilder<Slider>& t) {
    DescribeSelectableFields(t);
    // Raw values; the slider puts them in order once it wakes, whatever order the file had.
    t.Field("minValue", &Slider::min_);
    t.Field("maxValue", &Slider::max_);
    t.Field("wholeNumbers", &Slider::whole_);
    t.Field("value", &Slider::value_);
    t.Field("direction", &Slider::direction);
    t.Field("onValueChanged", &Slider::valueChangedCalls);
}

void Slider::Awake() {
    Selectable::Awake();
    // Normalised directly rather than through Set, so waking tells no listener.
    value_ = Normalise(value_);
}

float Slider::Normalise(float v) const {
    if (std::isnan(v)) v = min_;
    // The bounds may be given in either order; min_ and max_ themselves stay as they are.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Normalise(v);
    if (v == value_) return;
    // Stored before the listeners run, so they read the new value, and one that sets the same
    // value again ends at the comparison above.
    value_ = v;
    if (!notify) return;
    Ref<Slider> self(this);
    onValueChanged.Raise(v);
    // A listener may destroy the slider during Raise; the bound calls are a member, so they are
    // read only while self still refers to it.
    if (self) BoundCall::InvokeAll(valueChangedCalls, v);
}

void Slider::set_minValue(float v) {
    if (v == min_) return;
    min_ = v;
    // Runs the current value through the new range, which notifies only if that moves it.
    Set(value_, true);
}

void Slider::set_maxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::set_wholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Reversed bounds work: from 10 to 0, a value of 10 gives
    // 0.
    return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_);
}

void Slider::set_normalizedValue(float t) {
    // From 0 to 10, t = 0.25 gives 2.5, which becomes 3 with whole numbers on.
    set_value(min_ + (max_ - min_) * Mathf::Clamp01(t));
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* rt = rectTransform();
    if (!rt || !IsInteractable()) return;
    Rect r = rt->rect();
    Vector2 p = LocalPoint(e);
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            // With x = -50 and width 100, a pointer at 0 gives 0.5. A rectangle without extent
            // gives 0 instead of a division by zero.
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0;
            break;
    }
    set_normalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base sets pressed_, which OnDrag relies on to ignore drags that did not begin with an
    // accepted press.
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (pressed_) SetFromPointer(e);
}

void Slider::Register(TypeRegistry& types) {
    plat::Register<Slider>(types, &Slider::DescribeFields);
}

}  // namespace plat
