#pragma once
// What a pointer handler is told about the pointer.
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerSource.h"

namespace plat {

class Canvas;

struct PointerEventData {
    PointerSource::Kind kind = PointerSource::Kind::None;
    Vector2 screenPosition;  // cursor pointers
    // Where the pointer meets the UI: the hit point, or, while dragging, the point on the plane
    // of the pressed widget.
    Vector3 worldPosition;
    float distance = 0;      // along the ray; for a poke, how far in front of the panel the tip is
    bool pressed = false;
    Ref<GameObject> hit;          // the raycast target under the pointer
    Ref<GameObject> pointerEnter;  // what the pointer is over (the hit)
    Ref<GameObject> pointerPress;  // the handler that took the last press
    Ref<Canvas> canvas;            // the canvas of the hit
};

}  // namespace plat
