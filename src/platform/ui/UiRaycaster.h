#pragma once
// Finds what a pointer is over: the nearest raycast target (a pointer handler, or a graphic that
// takes rays) of the enabled canvases. Overlays come before world space; world space goes by ray
// distance, then by sorting order; within one canvas the later-drawn element is on top.
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/ui/PointerSource.h"
#include "platform/ui/RectTransform.h"

namespace plat {

class Canvas;
class GameObject;

struct UiHit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    Vector3 worldPosition;
    float distance = 0;
};

class UiRaycaster {
public:
    // maxDistance bounds rays; pokeRange is how far in front of or behind a panel a finger tip
    // still counts as over it.
    static bool Cast(const std::vector<Canvas*>& canvases, const PointerSource& source, float maxDistance,
                     float pokeRange, UiHit& out);
    // Where the pointer meets the plane of this rectangle, hit or not (drags past a widget's edge).
    static bool ProjectOnto(const RectTransform& rt, const PointerSource& source, Vector3& world);
    // True when the object takes pointer rays: an enabled pointer handler or ray-taking graphic.
    static bool IsTarget(const GameObject& go);

    // The walk's per-object lookups, kept on the object's rectangle between component changes.
    static const RectTransform* RectOf(const GameObject& go);
    static const RectTransform::RaycastFacts& FactsOf(const RectTransform& rt);
    static bool AnyTarget(const RectTransform::RaycastFacts& facts);
};

}  // namespace plat
