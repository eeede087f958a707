#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider.
#include <vector>

#include "platform/engine/data/EnumNames.h"
#include "platform/engine/core/Event.h"
#include "platform/ui/BoundCall.h"
#include "platform/ui/Selectable.h"

namespace plat {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
KORVANE_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

class Slider : public Selectable {
public:
    KORVANE_COMPONENT(Slider)
    static void DescribeFields(TypeBuilder<Slider>& t);

    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or rounding keeps the value inside it, telling listeners if it moved.
    void set_minValue(float v);
    void set_maxValue(float v);
    void set_wholeNumbers(bool whole);

    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float t);

    Event<float> onValueChanged;
    std::vector<BoundCall> valueChangedCalls;  // "onValueChanged": the method gets the value

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;

private:
    float Normalise(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& e);
    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace plat
