#pragma once
// Poses relative to the eye, for drawing. A world position a thousand kilometres out holds only
// about six centimetres of float precision, so a panel 0.6 m from the eye, drawn from world
// coordinates, shreds. Every pose is split instead into its root's position (the one large number)
// and the part below the root: two transforms under one root (the cockpit and the pilot's camera)
// subtract their roots exactly and meet in small numbers.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace plat {

class Transform;

class EyeSpace {
public:
    EyeSpace() = default;
    explicit EyeSpace(const Transform& eye);

    // From t's local space to world axes with the eye at the origin.
    Matrix4x4 LocalToEye(const Transform& t) const;
    // A world-space point (a trail's, a particle's) relative to the eye; these carry the float
    // error of their world size, which is far below a pixel at the distances they are seen.
    Vector3 PointToEye(Vector3 world) const;
    // The view: from eye-relative world space to the camera's space.
    const Matrix4x4& view() const { return view_; }

private:
    Vector3 eyeRoot_{};        // the eye's root's position
    Vector3 eyeBelowRoot_{};   // the eye from its root, in world axes
    Matrix4x4 view_ = Matrix4x4::identity();
};

}  // namespace plat
