/*
 * Keeps each object's place in the hierarchy and its position, rotation and scale relative to the
 * parent. World values are not stored: getters work them out by walking up the parents, and world
 * setters convert back to local values. Setters end in MarkChanged, which feeds the version count.
 * SetParent also brings the object's scene and active state in line with the new parent.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace plat {
namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }
// A zero divisor gives 0 instead of infinity, so an axis scaled to zero inverts to 0: 6 / 2 is 3,
// but 6 / 0 is 0.
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto d = [](float n, float m) { return m == 0 ? 0.0f : n / m; };
    return Vector3{d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

Transform::Transform() { SetCannotBeDisabled(); }
Transform::~Transform() = default;

void Transform::MarkChanged() {
    ++version_;
    hasChanged = true;
}

// Adds up the counts of all ancestors, so a moved parent shows in its children without visiting
// them: own 3 and parent 5 give 8, then 9 after the parent moves.
unsigned long long Transform::version() const { return version_ + (parent_ ? parent_->version() : 0); }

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

// Scales, rotates, then shifts, and passes the result up as a point in the parent's space. With
// scale 2, no rotation and position 10, 1 becomes 12.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localPosition_ + localRotation_ * Mul(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, outermost parent first: 12 - 10 = 2, and 2 / 2 = 1.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Div(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

// Leaves out the position, so moving an object doesn't change the result.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Mul(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return Div(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies axis by axis and ignores rotations between the levels, so it is an approximation when
// a rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? Mul(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::set_position(const Vector3& p) {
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
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::Translate(const Vector3& d, Space space) {
    set_position(position() + (space == Space::Self ? TransformDirection(d) : d));
}

// The order of the product decides the axes: q on the right turns about the object's own axes, q
// on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) {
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

// Swings the offset from the point, then turns the object by the same amount. Half a turn about y
// around (1, 0, 0) takes (2, 0, 0) to (0, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before relinking, while the old parent still counts.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).normalized();
        localScale_ = parent_ ? Div(s, parent_->lossyScale()) : s;
    }
    MarkChanged();
    GameObject* go = gameObject();
    // Without a parent the object stays in the scene it was in.
    if (parent_ && parent_->gameObject()->scene_ != go->scene_) go->SetSceneOfTree(parent_->gameObject()->scene_);
    // Active in the hierarchy means active itself and under an active parent, so moving an active
    // object below an inactive one switches it off.
    bool now = go->activeSelf() && (!parent_ || parent_->gameObject()->activeInHierarchy());
    if (now != go->activeInHierarchy()) go->SetActiveInHierarchy(now);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index is clamped after the removal: with three siblings, 5 becomes 2, the last place. An
// object without a parent is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Goes down one name at a time and takes the first child that matches, without going back to try a
// namesake. An empty path gives this transform, and "A/" the same as "A".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject()->name() == part) {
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

// A transform counts as its own child here; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop needs a copy. The children keep
    // their world pose.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace plat
