#include "platform/desktop/EyeSpace.h"

#include "platform/engine/core/Transform.h"

namespace plat {
namespace {

const Transform& RootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return *r;
}

// The root's rotation and scale (not its position) times the local poses below it down to t.
Matrix4x4 BelowRoot(const Transform& t) {
    Matrix4x4 m = Matrix4x4::identity();
    const Transform* at = &t;
    for (; at->parent(); at = at->parent())
        m = Matrix4x4::TRS(at->localPosition(), at->localRotation(), at->localScale()) * m;
    return Matrix4x4::TRS(Vector3::zero(), at->localRotation(), at->localScale()) * m;
}

Vector3 Translation(const Matrix4x4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }

}  // namespace

EyeSpace::EyeSpace(const Transform& eye) {
    eyeRoot_ = RootOf(eye).localPosition();
    const Matrix4x4 below = BelowRoot(eye);
    eyeBelowRoot_ = Translation(below);
    Matrix4x4 eyeToEyeSpace = below;
    eyeToEyeSpace(0, 3) = eyeToEyeSpace(1, 3) = eyeToEyeSpace(2, 3) = 0;
    view_ = eyeToEyeSpace.inverse();
}

Matrix4x4 EyeSpace::LocalToEye(const Transform& t) const {
    Matrix4x4 m = BelowRoot(t);
    // The roots' difference first: exact for one root, small for two that are close.
    const Vector3 offset = (RootOf(t).localPosition() - eyeRoot_) + (Translation(m) - eyeBelowRoot_);
    m(0, 3) = offset.x;
    m(1, 3) = offset.y;
    m(2, 3) = offset.z;
    return m;
}

Vector3 EyeSpace::PointToEye(Vector3 world) const {
    return world - eyeRoot_ - eyeBelowRoot_;
}

}  // namespace plat
