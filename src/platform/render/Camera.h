#pragma once
// A camera: perspective projection from its transform. Headless it renders nothing, but its
// projection answers ray and viewport questions exactly as a drawn one would.
#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace plat {

class Camera : public Behaviour {
public:
    KORVANE_COMPONENT(Camera)
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int pixelWidth = 1920;
    int pixelHeight = 1080;
    bool clearToSkybox = true;
    int cullingMask = -1;

    // 0, or the narrowest shape the view keeps: in a window narrower than this the view widens
    // upwards and downwards instead of losing its sides, so a panel laid out for it still fits.
    float narrowestAspect = 0;

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
    // Half the view's height at one unit of distance: from the field of view, widened for a window
    // narrower than narrowestAspect.
    float halfHeightAtUnit() const;

    // The enabled camera tagged "MainCamera" (nullptr when none).
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    // Viewport coordinates: (0,0) bottom left, (1,1) top right; z is the distance along the view.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // Runs after this camera has rendered a frame (headless: after every frame).
    Event<Camera*> onPostRender;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace plat
