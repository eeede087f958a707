#include "platform/ui/UiRaycaster.h"

#include <cmath>
#include <typeinfo>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace plat {
namespace {

constexpr float kSameDistance = 1e-4f;

struct Probe {
    PointerSource::Kind kind;
    bool overlay;
    Ray ray;
    float maxDistance;
    Vector3 point;
    float pokeRange;
    Vector3 canvasOrigin{};     // the ray in the root canvas's space (a direction as long as the
    Vector3 canvasDirection{};  // world's unit one maps to)
};

// The probe against one rectangle's plane; world = the point in that plane, local = the point in
// the rectangle's own space. A ray is met in its root canvas's space, where each rectangle's pose
// is built from the local poses below the canvas: world positions a few kilometres out carry
// float errors larger than the gap between a button and the panel it lies on, so in world space
// the panel could win the tie.
bool Meet(const RectTransform& rt, const Matrix4x4& inCanvas, const Probe& p, Vector3& world, Vector2& local,
          float& distance) {
    if (p.kind == PointerSource::Kind::Poke) {
        const Transform* t = rt.transform();
        Vector3 normal = t->forward();  // panels face -forward, toward whoever looks along +forward
        float front = -Vector3::Dot(p.point - t->position(), normal);
        if (std::fabs(front) > p.pokeRange) return false;
        world = p.point + normal * front;
        distance = front;
        local = rt.WorldToLocal(world);
        return true;
    }
    const Vector3 origin{inCanvas(0, 3), inCanvas(1, 3), inCanvas(2, 3)};
    const Vector3 normal = inCanvas.MultiplyVector(Vector3::forward());
    const float facing = Vector3::Dot(p.canvasDirection, normal);
    if (facing <= 1e-6f * p.canvasDirection.magnitude() * normal.magnitude()) return false;  // edge-on or from behind
    // The canvas's map is affine, so the ray's parameter is its world distance in either space.
    const float d = Vector3::Dot(origin - p.canvasOrigin, normal) / facing;
    if (d < 0 || d > p.maxDistance) return false;
    world = p.ray.GetPoint(d);
    const Vector3 l = inCanvas.inverse().MultiplyPoint3x4(p.canvasOrigin + p.canvasDirection * d);
    local = {l.x, l.y};
    distance = p.overlay ? 0 : d;
    return true;
}

struct Search {
    const Probe* probe;
    Canvas* canvas;
    UiHit best;
    bool found = false;
    bool bestOverlay = false;
    int bestOrder = 0;

    void Offer(GameObject* go, Vector3 world, float distance) {
        if (Better(probe->overlay, canvas->sortingOrder, distance)) {
            found = true;
            bestOverlay = probe->overlay;
            bestOrder = canvas->sortingOrder;
            best = UiHit{go, canvas, world, distance};
        }
    }

    bool Better(bool overlay, int order, float distance) const {
        if (!found) return true;
        if (overlay != bestOverlay) return overlay;
        if (!overlay) {
            bool poke = probe->kind == PointerSource::Kind::Poke;
            float key = poke ? std::fabs(distance) : distance;
            float bestKey = poke ? std::fabs(best.distance) : best.distance;
            if (key < bestKey - kSameDistance) return true;
            if (key > bestKey + kSameDistance) return false;
        }
        // Same depth: the higher sorting order, then the later drawn, is in front.
        return order >= bestOrder;
    }

    // inCanvas: go's parent's pose in the root canvas's space.
    void Walk(GameObject* go, const Matrix4x4& parentInCanvas, bool isRoot) {
        if (!go->activeInHierarchy() || go->destroyQueued()) return;
        const Transform* t = go->transform();
        const Matrix4x4 inCanvas =
            isRoot ? Matrix4x4::identity()
                   : parentInCanvas * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        const RectTransform* rt = UiRaycaster::RectOf(*go);
        if (!rt) {
            if (auto* nested = go->GetComponent<Canvas>(); nested && nested != canvas && !nested->enabled())
                return;
        } else {
            const RectTransform::RaycastFacts& facts = UiRaycaster::FactsOf(*rt);
            if (facts.canvas && facts.canvas != canvas && !facts.canvas->enabled()) return;
            Vector3 world;
            Vector2 local;
            float distance = 0;
            bool inside = Meet(*rt, inCanvas, *probe, world, local, distance) && rt->rect().Contains(local);
            // A scroll view shows its content only inside its own rectangle.
            if (!inside && facts.scrollView) return;
            if (inside && UiRaycaster::AnyTarget(facts)) Offer(go, world, distance);
        }
        for (Transform* c : go->transform()->children()) Walk(c->gameObject(), inCanvas, false);
    }
};

}  // namespace

// UI objects carry their rectangle as a RectTransform of that exact type; a type compare finds it.
const RectTransform* UiRaycaster::RectOf(const GameObject& go) {
    for (auto& c : go.components()) {
        if (c->kind() == typeid(RectTransform)) return static_cast<const RectTransform*>(c.get());
    }
    return nullptr;
}

const RectTransform::RaycastFacts& UiRaycaster::FactsOf(const RectTransform& rt) {
    RectTransform::RaycastFacts& f = rt.raycastFacts_;
    const GameObject* go = rt.gameObject();
    if (f.version == go->componentsVersion()) return f;
    f.version = go->componentsVersion();
    f.canvas = go->GetComponent<Canvas>();
    f.scrollView = go->GetComponent<ScrollView>() != nullptr;
    f.targets.clear();
    for (auto& c : go->components()) {
        if (dynamic_cast<const PointerHandler*>(c.get())) {
            f.targets.push_back({c.get(), nullptr});
        } else if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            f.targets.push_back({c.get(), g});
        }
    }
    return f;
}

bool UiRaycaster::AnyTarget(const RectTransform::RaycastFacts& facts) {
    for (const auto& t : facts.targets) {
        if (t.component->destroyQueued() || !t.component->isActiveAndEnabled()) continue;
        if (!t.graphic || t.graphic->raycastTarget) return true;
    }
    return false;
}

bool UiRaycaster::IsTarget(const GameObject& go) {
    for (auto& c : go.components()) {
        if (c->destroyQueued() || !c->isActiveAndEnabled()) continue;
        if (dynamic_cast<PointerHandler*>(c.get())) return true;
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) return true;
    }
    return false;
}

bool UiRaycaster::Cast(const std::vector<Canvas*>& canvases, const PointerSource& source, float maxDistance,
                       float pokeRange, UiHit& out) {
    if (source.kind == PointerSource::Kind::None) return false;
    Search s;
    Probe probe{source.kind,  false,    source.ray, std::min(maxDistance, source.maxDistance),
                source.point, pokeRange};
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        bool overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
        if (overlay && source.kind != PointerSource::Kind::Cursor) continue;
        probe.overlay = overlay;
        probe.ray = source.ray;
        probe.maxDistance = std::min(maxDistance, source.maxDistance);
        if (source.kind == PointerSource::Kind::Cursor) {
            if (overlay) {
                // Overlay units are pixels once the canvas fits the screen: look straight in.
                probe.ray =
                    Ray({source.screenPosition.x, source.screenPosition.y, -1e6f}, Vector3::forward());
                probe.maxDistance = Mathf::Infinity;
            } else {
                Camera* cam = c->eventCamera();
                if (!cam || cam != source.camera.get()) continue;
                probe.ray = cam->ScreenPointToRay({source.screenPosition.x, source.screenPosition.y, 0});
            }
        }
        // An overlay is met where it is drawn: its pose on the screen, not its world pose.
        const Matrix4x4 worldToCanvas =
            overlay ? c->OverlayPose().inverse() : c->transform()->worldToLocalMatrix();
        probe.canvasOrigin = worldToCanvas.MultiplyPoint3x4(probe.ray.origin);
        probe.canvasDirection = worldToCanvas.MultiplyVector(probe.ray.direction);
        s.probe = &probe;
        s.canvas = c;
        s.Walk(c->gameObject(), Matrix4x4::identity(), true);
    }
    if (s.found) out = s.best;
    return s.found;
}

bool UiRaycaster::ProjectOnto(const RectTransform& rt, const PointerSource& source, Vector3& world) {
    Canvas* canvas = rt.GetComponentInParent<Canvas>(true);
    Probe probe{source.kind, false, source.ray, Mathf::Infinity, source.point, Mathf::Infinity};
    if (source.kind == PointerSource::Kind::None) return false;
    if (source.kind == PointerSource::Kind::Cursor) {
        if (canvas && canvas->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) {
            probe.overlay = true;
            probe.ray = Ray({source.screenPosition.x, source.screenPosition.y, -1e6f}, Vector3::forward());
        } else {
            Camera* cam = source.camera.get();
            if (!cam) return false;
            probe.ray = cam->ScreenPointToRay({source.screenPosition.x, source.screenPosition.y, 0});
        }
    }
    // One rectangle alone needs no tie broken: met in its own space (an overlay's as drawn).
    Matrix4x4 worldToRect = rt.transform()->worldToLocalMatrix();
    if (probe.overlay && canvas) {
        const Canvas* root = canvas->rootCanvas();
        Matrix4x4 below = Matrix4x4::identity();
        for (const Transform* at = rt.transform(); at && at != root->transform(); at = at->parent())
            below = Matrix4x4::TRS(at->localPosition(), at->localRotation(), at->localScale()) * below;
        worldToRect = (root->OverlayPose() * below).inverse();
    }
    probe.canvasOrigin = worldToRect.MultiplyPoint3x4(probe.ray.origin);
    probe.canvasDirection = worldToRect.MultiplyVector(probe.ray.direction);
    float distance = 0;
    Vector2 local;
    return Meet(rt, Matrix4x4::identity(), probe, world, local, distance);
}

}  // namespace plat
