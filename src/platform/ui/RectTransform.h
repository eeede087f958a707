#pragma once
// The rectangle of a UI object in canvas units. It places the object's Transform inside the
// parent's rectangle (anchors, pivot, anchored position), so world positions, hit tests and
// layout all read the one Transform.
#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Rect.h"

namespace plat {

template <class T>
class TypeBuilder;

class Canvas;
class Graphic;

class RectTransform : public Component {
public:
    KORVANE_COMPONENT(RectTransform)
    RectTransform();
    static void DescribeFields(TypeBuilder<RectTransform>& t);

    // The object's rectangle, added when it has none yet.
    static RectTransform* Of(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 pivot() const { return pivot_; }
    void set_anchorMin(Vector2 v);
    void set_anchorMax(Vector2 v);
    void set_anchoredPosition(Vector2 v);
    void set_sizeDelta(Vector2 v);
    void set_pivot(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Sets the size the rectangle ends up with, whatever its anchors stretch.
    void SetSize(Vector2 size);

    // In the object's local units with the pivot at the origin.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The rectangle of the parent object, when it has one.
    RectTransform* parentRect() const;

    // Points in the rectangle's plane (local units) to world space and back.
    Vector3 LocalToWorld(Vector2 local) const;
    Vector2 WorldToLocal(Vector3 world) const;
    Vector3 worldCenter() const { return LocalToWorld(rect().center()); }
    // Lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vector3 out[4]) const;

    // Places the Transform from the rectangle's values, then the children's. Setters do this;
    // call it after moving a UI object under another parent by hand.
    void Refresh();

    void Awake() override { Refresh(); }

    // --- used by the pointer raycaster: what the object carries, looked up again only after
    // its components change ---
    struct RaycastFacts {
        struct Target {
            const Component* component;
            const Graphic* graphic;  // null for a pointer handler
        };
        uint32_t version = 0xffffffffu;
        Canvas* canvas = nullptr;
        bool scrollView = false;
        std::vector<Target> targets;
    };
    mutable RaycastFacts raycastFacts_;

private:
    void Apply();
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace plat
