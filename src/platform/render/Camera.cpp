/*
 * Keeps each world's list of enabled cameras and converts between world, viewport and screen
 * space. Enabling adds a camera to the list, disabling removes it, and main searches it by tag.
 * The conversions and the projection matrix share halfHeightAtUnit and aspect, so they agree on
 * one view shape; the screen versions only rescale by the pixel size.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"

namespace plat {
namespace {
// Enabled cameras of each world; a camera leaves the list in OnDisable, which destruction runs.
const PerWorld<std::vector<Camera*>> enabledCameras;
std::vector<Camera*>& All() {
    return enabledCameras.get();
}

}  // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

void Camera::OnEnable() {
    // The render system ends each frame with the cameras' post-render events.
    if (gameObject_ && gameObject_->world()) gameObject_->world()->System<RenderSystem>();
    if (std::find(All().begin(), All().end(), this) == All().end()) All().push_back(this);
}
void Camera::OnDisable() {
    std::erase(All(), this);
}

Camera* Camera::main() {
    // The list is in order of enabling, so among several tagged cameras the one enabled first
    // wins.
    for (Camera* c : All()) {
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // This is the live list, not a copy: enabling or disabling a camera while looping over it
    // changes it underfoot.
    return All();
}

float Camera::halfHeightAtUnit() const {
    const float h = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float a = aspect();
    return narrowestAspect > 0 && a < narrowestAspect ? h * narrowestAspect / a : h;
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    float halfH = halfHeightAtUnit();
    float halfW = halfH * aspect();
    // Maps 0..1 to -1..1 on the plane one unit ahead, so (0.5, 0.5) looks straight forward; v.z
    // plays no part.
    Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, 1};
    Transform* t = transform();
    return Ray(t->position(), t->rotation() * local);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH = halfHeightAtUnit();
    float halfW = halfH * aspect();
    Vector3 local{(v.x * 2 - 1) * halfW * v.z, (v.y * 2 - 1) * halfH * v.z, v.z};
    Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Transform* t = transform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (w - t->position());
    float halfH = halfHeightAtUnit();
    float halfW = halfH * aspect();
    // A point level with the camera would divide by zero, so it reports the centre. One behind has
    // a negative z and mirrored x and y: check z before using them.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    return {(local.x / (local.z * halfW) + 1) * 0.5f, (local.y / (local.z * halfH) + 1) * 0.5f, local.z};
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(
        {s.x / float(std::max(1, pixelWidth)), s.y / float(std::max(1, pixelHeight)), s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 v = WorldToViewportPoint(w);
    return {v.x * float(pixelWidth), v.y * float(pixelHeight), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(
        {s.x / float(std::max(1, pixelWidth)), s.y / float(std::max(1, pixelHeight)), s.z});
}

Matrix4x4 Camera::projectionMatrix() const {
    float f = 1.0f / halfHeightAtUnit();
    float n = nearClipPlane, fa = farClipPlane;
    Matrix4x4 m = Matrix4x4::zero();
    m(0, 0) = f / aspect();
    m(1, 1) = f;
    // With w set to the view depth by the last row, these two terms put the near plane at -1 and
    // the far plane at 1. The two distances must differ.
    m(2, 2) = (fa + n) / (fa - n);
    m(2, 3) = -2 * fa * n / (fa - n);
    m(3, 2) = 1;
    return m;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return transform()->worldToLocalMatrix();
}

void Camera::Register(TypeRegistry& types) {
    plat::Register<Camera>(types, [](TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView);
        t.Field("narrowestAspect", &Camera::narrowestAspect);
        t.Field("nearClipPlane", &Camera::nearClipPlane);
        t.Field("farClipPlane", &Camera::farClipPlane);
        t.Field("depth", &Camera::depth);
        t.Field("pixelWidth", &Camera::pixelWidth);
        t.Field("pixelHeight", &Camera::pixelHeight);
        t.Field("clearToSkybox", &Camera::clearToSkybox);
        t.Field("cullingMask", &Camera::cullingMask);
    });
}

}  // namespace plat
