#pragma once
// Position, rotation and scale in a parent-child hierarchy (left-handed, y up, z forward).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace plat {

class Transform : public Component {
public:
    Transform();
    ~Transform() override;
    const char* TypeName() const override { return "Transform"; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void set_localPosition(const Vector3& p);
    void set_localRotation(const Quaternion& q);
    void set_localScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

    // World poses are cached; a change marks this transform and its subtree for recomputing.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void set_position(const Vector3& p);
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(const Vector3& f) { set_rotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    enum class Space { Self, World };
    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void set_parent(Transform* parent) { SetParent(parent, true); }
    Transform* root();
    // In sibling order. A child removed from the middle leaves a gap that the next read closes,
    // so reparenting costs the same whatever the sibling count.
    const std::vector<Transform*>& children() const {
        if (holes_) CloseGaps();
        return children_;
    }
    int childCount() const { return int(children_.size() - holes_); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1 << 30)); }
    // "A/B/C" below this transform; nullptr when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // Bumped by every change to this transform or an ancestor's; lets others cache world poses.
    // The sum of the versions up the parent chain.
    unsigned long long version() const;
    bool hasChanged = false;

    // --- used by the world: takes a transform about to be freed out of its parent's list ---
    void UnlinkFromParent();

private:
    void MarkChanged();
    void MarkSubtreeDirty();
    void Refresh() const;  // recomputes the cached world pose (parents first)
    const Matrix4x4& worldToLocal() const;
    void RemoveChild(Transform* child);
    void AddChild(Transform* child);
    void CloseGaps() const;

    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // null where a child left until the gaps close
    mutable size_t holes_ = 0;
    mutable size_t siblingIndex_ = 0;  // where this transform sits in its parent's list
    unsigned long long version_ = 1;

    // World pose cache, valid while !dirty_. A dirty transform has only dirty descendants. Kept
    // apart and made on the first read, so transforms nobody asks about stay small.
    struct Pose;
    mutable std::unique_ptr<Pose> pose_;
    mutable bool dirty_ = true;
};

}  // namespace plat
