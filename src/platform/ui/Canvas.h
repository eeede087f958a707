#pragma once
// The root of a UI: a world-space panel seen through a world camera, or a screen overlay.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"

namespace plat {

template <class T>
class TypeBuilder;

class RectTransform;

enum class RenderMode { WorldSpace, ScreenSpaceOverlay };
KORVANE_ENUM_NAMES(RenderMode, "WorldSpace", "ScreenSpaceOverlay")

class Canvas : public Behaviour {
public:
    KORVANE_COMPONENT(Canvas)
    static void DescribeFields(TypeBuilder<Canvas>& t);

    // World space is the default: almost every panel of the game hangs in the cockpit.
    RenderMode renderMode = RenderMode::WorldSpace;
    // The camera a screen cursor looks through at this canvas (world space only).
    Ref<Camera> worldCamera;
    // Overlay canvases with a higher order are in front.
    int sortingOrder = 0;

    // True when no canvas sits above this one in the hierarchy.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The world camera, or the main camera when it has none; null for an overlay.
    Camera* eventCamera() const;
    // Screen pixels per canvas unit (overlay, from a CanvasScaler on the same object; else 1).
    float scaleFactor() const;
    RectTransform* rectTransform() const;

    // The enabled canvases of the current world, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // The enabled canvases whose world camera is this camera.
    static std::vector<Canvas*> WithCamera(const Camera* camera);

    // The size overlays fill: the one set here, else the main camera's pixels, else 1920 x 1080.
    static Vector2 screenSize();
    static void SetScreenSize(Vector2 pixels);  // zero goes back to following the main camera

    // Fits an overlay to the screen: canvas units scaled to pixels, origin at the lower left.
    void FitToScreen();
    // An overlay's pose on the screen, from canvas units to pixels, as FitToScreen sets it. What
    // draws and picks overlays uses this with the local poses below the canvas, never the world
    // pose: a canvas under a moving ship is carried off by the ship's motion (and, far out, by
    // float error) between one fit and the next.
    Matrix4x4 OverlayPose() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace plat
