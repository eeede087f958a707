#include "platform/ui/UiRaycaster.h"

#include <cmath>
#include <typeinfo>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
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
};

// The probe against one rectangle's plane; world = the point in that plane.
bool Meet(const RectTransform& rt, const Probe& p, Vector3& world, float& distance) {
    const Transform* t = rt.transform();
    Vector3 origin = t->position();
    Vector3 normal = t->forward();  // panels face -forward, toward whoever looks along +forward
    if (p.kind == PointerSource::Kind::Poke) {
        float front = -Vector3::Dot(p.point - origin, normal);
        if (std::fabs(front) > p.pokeRange) return false;
        world = p.point + normal * front;
        distance = front;
        return true;
    }
    float facing = Vector3::Dot(p.ray.direction, normal);
    if (facing <= 1e-6f) return false;  // edge-on or seen from behind
    float d = Vector3::Dot(origin - p.ray.origin, normal) / facing;
    if (d < 0 || d > p.maxDistance) return false;
    world = p.ray.GetPoint(d);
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

    void Walk(GameObject* go) {
        if (!go->activeInHierarchy() || go->destroyQueued()) return;
        const RectTransform* rt = UiRaycaster::RectOf(*go);
        if (!rt) {
            if (auto* nested = go->GetComponent<Canvas>(); nested && nested != canvas && !nested->enabled())
                return;
        } else {
            const RectTransform::RaycastFacts& facts = UiRaycaster::FactsOf(*rt);
            if (facts.canvas && facts.canvas != canvas && !facts.canvas->enabled()) return;
            Vector3 world;
            float distance = 0;
            bool inside = Meet(*rt, *probe, world, distance) && rt->rect().Contains(rt->WorldToLocal(world));
            // A scroll view shows its content only inside its own rectangle.
            if (!inside && facts.scrollView) return;
            if (inside && UiRaycaster::AnyTarget(facts)) Offer(go, world, distance);
        }
        for (Transform* c : go->transform()->children()) Walk(c->gameObject());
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
        s.probe = &probe;
        s.canvas = c;
        s.Walk(c->gameObject());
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
    float distance = 0;
    return Meet(rt, probe, world, distance);
}

}  // namespace plat
