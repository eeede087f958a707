/*
 * Keeps local position, rotation and scale as the source of truth and derives world poses from
 * them on demand. Setters write local values and mark the subtree dirty; world reads go through
 * Refresh, which brings the parents up to date first. World setters convert into the parent's
 * space and store the result locally. Child lists may hold null gaps after removals, so code that
 * reads them directly must skip nulls or close the gaps first.
 */
#include "platform/engine/core/Transform.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/World.h"

namespace plat {
namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) {
    return Vector3{a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 Div(const Vector3& a, const Vector3& b) {
    // A zero divisor gives 0 instead of infinity, so a flattened axis cannot spread infinities
    // into local scales or inverse matrices.
    auto d = [](float n, float m) { return m == 0 ? 0.0f : n / m; };
    return Vector3{d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

Transform::Transform() {
    SetCannotBeDisabled();
}
Transform::~Transform() = default;

void Transform::MarkChanged() {
    // Raised even when the transform is already dirty, so several changes between two reads each
    // count.
    ++version_;
    hasChanged = true;
    MarkSubtreeDirty();
}

struct Transform::Pose {
    Vector3 position{};
    Quaternion rotation = Quaternion::identity();
    Vector3 scale{1, 1, 1};
    Matrix4x4 localToWorld = Matrix4x4::identity();
    Matrix4x4 worldToLocal = Matrix4x4::identity();
    unsigned long long chainVersion = 1;
    bool inverseDirty = true;
};

void Transform::MarkSubtreeDirty() {
    if (dirty_) return;  // its subtree is dirty already
    dirty_ = true;
    for (Transform* c : children_) {
        if (c) c->MarkSubtreeDirty();
    }
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (!pose_) pose_ = std::make_unique<Pose>();
    Pose& w = *pose_;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Cleaning goes from the root down, so a clean transform has no dirty ancestor.
        // MarkSubtreeDirty relies on this when it stops at the first dirty node.
        parent_->Refresh();
        const Pose& p = *parent_->pose_;
        w.localToWorld = p.localToWorld * local;
        w.position = p.localToWorld.MultiplyPoint3x4(localPosition_);
        w.rotation = p.rotation * localRotation_;
        // Multiplied axis by axis, so the skew that a rotated child gets under an unevenly scaled
        // parent shows in the matrix but not here.
        w.scale = Mul(p.scale, localScale_);
        // A transform at version 3 under a parent whose chain sums to 5 reports 8; a change at
        // either level raises the sum.
        w.chainVersion = version_ + p.chainVersion;
    } else {
        w.localToWorld = local;
        w.position = localPosition_;
        w.rotation = localRotation_;
        w.scale = localScale_;
        w.chainVersion = version_;
    }
    // The inverse is only marked stale here and is rebuilt when worldToLocal is next asked for it.
    w.inverseDirty = true;
    dirty_ = false;
}

const Matrix4x4& Transform::worldToLocal() const {
    Refresh();
    Pose& w = *pose_;
    if (w.inverseDirty) {
        // Undoes scale (a zero axis maps to zero), rotation and offset, then the parents'.
        const Vector3 invScale = Div(Vector3{1, 1, 1}, localScale_);
        // The inverse of translate, rotate, scale applies the undoing steps in the opposite order:
        // the offset comes off first and the scale last.
        Matrix4x4 inv = Matrix4x4::Scale(invScale) * Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) *
                        Matrix4x4::Translate(Vector3{} - localPosition_);
        w.worldToLocal = parent_ ? inv * parent_->worldToLocal() : inv;
        w.inverseDirty = false;
    }
    return w.worldToLocal;
}

unsigned long long Transform::version() const {
    Refresh();
    return pose_->chainVersion;
}

void Transform::set_localPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkChanged();
}
void Transform::set_localScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Refresh();
    return pose_->localToWorld.MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocal().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Refresh();
    return pose_->localToWorld.MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocal().MultiplyVector(v);
}

Vector3 Transform::position() const {
    Refresh();
    return pose_->position;
}

Quaternion Transform::rotation() const {
    Refresh();
    return pose_->rotation;
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return pose_->scale;
}

void Transform::set_position(const Vector3& p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::set_rotation(const Quaternion& q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Refresh();
    return pose_->localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

void Transform::Translate(const Vector3& d, Space space) {
    // Self turns the offset by the rotation only, so the distance moved is in world units whatever
    // the scale.
    set_position(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world case multiplies
        // on the left to turn about world axes.
        set_localRotation(localRotation_ * q);
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (space == Space::Self) {
        set_localRotation(localRotation_ * q);
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before the links change, since afterwards it would be computed
    // through the new parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).normalized();
        localScale_ = parent_ ? Div(s, parent_->lossyScale()) : s;
    }
    MarkChanged();
    GameObject* go = gameObject();
    // The whole subtree moves to the new parent's scene. Detaching to no parent keeps the current
    // scene.
    if (parent_ && parent_->gameObject()->scene_ != go->scene_)
        go->SetSceneOfTree(parent_->gameObject()->scene_);
    // An object is active in the hierarchy when its own flag is set and its parent is active
    // there. This runs last, once links, pose and scene are settled.
    bool now = go->activeSelf() && (!parent_ || parent_->gameObject()->activeInHierarchy());
    if (now != go->activeInHierarchy()) go->SetActiveInHierarchy(now);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    const auto& list = children();
    if (index < 0 || index >= int(list.size())) return nullptr;
    return list[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    // Stored indices count gaps too, so they match the sibling order only after the gaps are
    // closed.
    if (parent_->holes_) parent_->CloseGaps();
    return int(siblingIndex_);
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    if (parent_->holes_) parent_->CloseGaps();
    sib.erase(sib.begin() + std::ptrdiff_t(siblingIndex_));
    // The index applies to the list without this child: moving A to 1 in A, B, C gives B, A, C.
    // Clamping lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
    for (size_t i = 0; i < sib.size(); ++i) sib[i]->siblingIndex_ = i;
}

void Transform::AddChild(Transform* child) {
    child->siblingIndex_ = children_.size();
    children_.push_back(child);
}

void Transform::RemoveChild(Transform* child) {
    const size_t i = child->siblingIndex_;
    if (i >= children_.size() || children_[i] != child) return;
    // The slot is nulled rather than erased, so the siblings' stored indices stay right without
    // renumbering.
    children_[i] = nullptr;
    ++holes_;
    // Trailing gaps go at once; the rest when a read needs the order, or once they are half the list.
    while (!children_.empty() && !children_.back()) {
        children_.pop_back();
        --holes_;
    }
    // With 20 slots, 11 gaps trigger compaction and 10 do not. The minimum of 9 gaps keeps short
    // lists from being compacted over and over.
    if (holes_ > 8 && holes_ * 2 > children_.size()) CloseGaps();
}

void Transform::CloseGaps() const {
    size_t w = 0;
    for (Transform* c : children_) {
        if (!c) continue;
        c->siblingIndex_ = w;
        // The write position never passes the read position, so compacting in place during the
        // loop loses no entry. The resize has to wait until the loop ends.
        children_[w++] = c;
    }
    children_.resize(w);
    holes_ = 0;
}

// Cuts the links only; unlike SetParent, it does not update the pose, scene or active state.
void Transform::UnlinkFromParent() {
    if (parent_) parent_->RemoveChild(this);
    parent_ = nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name wins and there is no backtracking: for "A/B" with
        // two children named A, only the first is searched for B. An empty path returns this
        // transform.
        for (Transform* c : t->children_) {
            if (c && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        // A transform counts as a child of itself.
        if (t == other) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    // Works on a copy because each SetParent call edits the list being walked.
    auto copy = children();
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace plat
