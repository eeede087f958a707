#pragma once
// Where the pointer is this frame: a ray (gaze, hand or controller), a screen cursor seen
// through a camera, or a finger tip poking at world-space panels.
#include "platform/engine/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace plat {

class Camera;

struct PointerSource {
    enum class Kind { None, Ray, Cursor, Poke };
    Kind kind = Kind::None;
    Ray ray;                           // Ray
    float maxDistance = Mathf::Infinity;  // Ray
    Vector2 screenPosition;            // Cursor, in pixels from the lower left
    Ref<Camera> camera;                // Cursor: world canvases are seen through it; null = overlays only
    Vector3 point;                     // Poke, in world space

    static PointerSource FromRay(const Ray& r, float maxDistance = Mathf::Infinity);
    static PointerSource FromCursor(Vector2 screen, Camera* camera);
    static PointerSource FromPoke(Vector3 worldPoint);
};

}  // namespace plat
