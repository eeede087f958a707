#pragma once
// A window onto taller content: only what lies inside its own rectangle can be pointed at, and
// the content moves up and down under it. The content is expected to hang from the view's top
// edge (anchors and pivot at the top).
#include "platform/engine/core/Component.h"

namespace plat {

template <class T>
class TypeBuilder;

class RectTransform;

class ScrollView : public Behaviour {
public:
    KORVANE_COMPONENT(ScrollView)
    static void DescribeFields(TypeBuilder<ScrollView>& t);

    Ref<RectTransform> content;

    // 1 shows the top of the content, 0 its bottom.
    float verticalNormalizedPosition() const { return position_; }
    void set_verticalNormalizedPosition(float p);
    void ScrollToTop() { set_verticalNormalizedPosition(1); }
    void ScrollToBottom() { set_verticalNormalizedPosition(0); }
    // How far the content can move: its height beyond the view's.
    float scrollableHeight() const;

    void Awake() override;

private:
    void Apply();
    float position_ = 1;
};

}  // namespace plat
