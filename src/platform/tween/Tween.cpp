/*
 * Checks tween requests, packs them into entries and hands them to the current world's
 * TweenSystem, which does the moving later. The Euler overloads convert and forward to the
 * quaternion ones. The path helpers involve no tween and answer at once.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenSystem.h"

namespace plat {
namespace {

// A null object is ignored silently, a non-finite duration is logged. Zero or negative durations
// pass, and the tween ends on the first step after its delay.
bool Usable(GameObject* go, float time, const char* what) {
    if (!go) return false;
    if (!std::isfinite(time)) {
        Log::ErrorFormat("{0} on '{1}': the duration is not a number", what, go->name());
        return false;
    }
    return true;
}

void Start(GameObject* go, TweenSystem::Kind kind, Vector3 p, Quaternion q, float time,
           const TweenOptions& o) {
    TweenSystem::Entry e;
    e.target = go->transform();
    e.kind = kind;
    e.toPosition = p;
    e.toRotation = q;
    e.duration = time;
    e.options = o;
    // Remembered now because the target may be gone by the end; the system then drops the message
    // instead of sending it to the tweened object.
    e.hasCompleteTarget = o.onCompleteTarget.get() != nullptr;
    if (!o.onComplete.empty()) {
        // Said now, while the caller is at hand, not when the tween ends.
        GameObject* to = e.hasCompleteTarget ? o.onCompleteTarget.get() : go;
        bool heard = false;
        for (auto& c : to->components()) heard = heard || c->HasMethod(o.onComplete);
        // Only a report: the tween still starts.
        if (!heard) Log::ErrorFormat("Tween completion '{0}': no component of '{1}' has it", o.onComplete, to->name());
    }
    // An infinite delay would never run out, and a delay of -1 would start the tween one second
    // in.
    if (!std::isfinite(e.options.delay) || e.options.delay < 0) e.options.delay = 0;
    World::Current().System<TweenSystem>().Add(std::move(e));
}

}  // namespace

void Tween::MoveTo(GameObject* go, Vector3 position, float time, const TweenOptions& o) {
    if (Usable(go, time, "MoveTo"))
        Start(go, o.local ? TweenSystem::Kind::MoveToLocal : TweenSystem::Kind::MoveTo, position, {}, time,
              o);
}

void Tween::MoveBy(GameObject* go, Vector3 amount, float time, const TweenOptions& o) {
    // The entry carries the amount as its end position until the system begins it and adds the
    // start.
    if (Usable(go, time, "MoveBy")) Start(go, TweenSystem::Kind::MoveBy, amount, {}, time, o);
}

void Tween::RotateTo(GameObject* go, Quaternion rotation, float time, const TweenOptions& o) {
    if (Usable(go, time, "RotateTo")) Start(go, TweenSystem::Kind::RotateTo, {}, rotation, time, o);
}

void Tween::RotateTo(GameObject* go, Vector3 eulerDegrees, float time, const TweenOptions& o) {
    RotateTo(go, Quaternion::Euler(eulerDegrees), time, o);
}

void Tween::LocalRotateTo(GameObject* go, Quaternion localRotation, float time, const TweenOptions& o) {
    if (Usable(go, time, "LocalRotateTo"))
        Start(go, TweenSystem::Kind::RotateToLocal, {}, localRotation, time, o);
}

void Tween::LocalRotateTo(GameObject* go, Vector3 eulerDegrees, float time, const TweenOptions& o) {
    LocalRotateTo(go, Quaternion::Euler(eulerDegrees), time, o);
}

void Tween::Stop(GameObject* go) {
    if (auto* sys = World::Current().FindSystem<TweenSystem>()) sys->Stop(go);
}

int Tween::Count(const GameObject* go) {
    auto* sys = World::Current().FindSystem<TweenSystem>();
    return sys ? sys->Count(go) : 0;
}

void Tween::PutOnPath(Transform* t, const std::vector<Vector3>& points, float fraction) {
    // PointAt answers zero for an empty list, so without this check the transform would jump to
    // the origin.
    if (t && !points.empty()) t->set_position(Path::PointAt(points, fraction));
}

Vector3 Tween::PointOnPath(const std::vector<Vector3>& points, float fraction) {
    return Path::PointAt(points, fraction);
}

}  // namespace plat
