/*
 * Computes a rectangle from anchors, pivot and size delta, and moves the object's Transform to
 * match. Sizes are worked out on demand by walking up the parents and are not stored, while
 * positions are pushed down: a setter stores its value, then Refresh places this object and the
 * rectangles below it. Values changed without a setter, or a new parent, take effect only at the
 * next Refresh.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void RectTransform::DescribeFields(TypeBuilder<RectTransform>& t) {
    // Raw values only: the layout is applied once the object wakes.
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
    t.Field("pivot", &RectTransform::pivot_);
}

RectTransform::RectTransform() {
    SetCannotBeDisabled();
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::set_anchorMin(Vector2 v) {
    anchorMin_ = v;
    Refresh();
}
void RectTransform::set_anchorMax(Vector2 v) {
    anchorMax_ = v;
    Refresh();
}
void RectTransform::set_anchoredPosition(Vector2 v) {
    // Callers such as LayoutGroup write the same position every frame; returning here spares a
    // walk through the children.
    if (v.x == anchoredPosition_.x && v.y == anchoredPosition_.y) return;
    anchoredPosition_ = v;
    Refresh();
}
void RectTransform::set_sizeDelta(Vector2 v) {
    if (v.x == sizeDelta_.x && v.y == sizeDelta_.y) return;
    sizeDelta_ = v;
    Refresh();
}
void RectTransform::set_pivot(Vector2 v) {
    pivot_ = v;
    Refresh();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min.x == anchorMin_.x && min.y == anchorMin_.y && max.x == anchorMax_.x && max.y == anchorMax_.y)
        return;
    // Both anchors change before the one Refresh, so nothing is placed from a half-changed pair.
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

// The inverse of rect(): under a parent 400 wide with anchors 0 to 1, a wanted width of 300 stores
// a delta of -100.
void RectTransform::SetSize(Vector2 size) {
    Vector2 parent = parentRect() ? parentRect()->rect().size() : Vector2{};
    set_sizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * parent.x,
                   size.y - (anchorMax_.y - anchorMin_.y) * parent.y});
}

// Looks at the direct parent only. If that has no rectangle, the parent size counts as zero and
// the anchors add nothing.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parent = parentRect() ? parentRect()->rect().size() : Vector2{};
    Vector2 size{(anchorMax_.x - anchorMin_.x) * parent.x + sizeDelta_.x,
                 (anchorMax_.y - anchorMin_.y) * parent.y + sizeDelta_.y};
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LocalToWorld(Vector2 local) const {
    return transform()->TransformPoint({local.x, local.y, 0});
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const {
    // The depth is dropped, so a point off the plane maps to the spot straight behind or in front
    // of it.
    Vector3 l = transform()->InverseTransformPoint(world);
    return {l.x, l.y};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = LocalToWorld({r.xMin(), r.yMin()});
    out[1] = LocalToWorld({r.xMin(), r.yMax()});
    out[2] = LocalToWorld({r.xMax(), r.yMax()});
    out[3] = LocalToWorld({r.xMax(), r.yMin()});
}

void RectTransform::Apply() {
    RectTransform* parent = parentRect();
    if (!parent || !transform()) return;  // a root rectangle stays where its Transform puts it
    // A centred parent 400 wide starts at -200, so with both anchors at 0 an anchored x of 60
    // gives a local x of -140.
    Rect p = parent->rect();
    // The pivot sits at the anchored position from the point between the anchors that the pivot names.
    Vector2 ref{p.x + p.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                p.y + p.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    // Depth isn't part of the layout, so z is carried over.
    Vector3 lp = transform()->localPosition();
    Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
    if (want.x != lp.x || want.y != lp.y) transform()->set_localPosition(want);
}

void RectTransform::Refresh() {
    // Without an object yet, setters only store their values, and Awake places them later.
    if (!gameObject()) return;
    Apply();
    for (Transform* c : transform()->children()) {
        // A child without a rectangle ends the walk on its branch, so rectangles beneath it are
        // not refreshed from here.
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) rt->Refresh();
    }
}

void RectTransform::Register(TypeRegistry& types) {
    plat::Register<RectTransform>(types, &RectTransform::DescribeFields);
}

}  // namespace plat
