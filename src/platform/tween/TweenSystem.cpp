/*
 * Keeps the running tweens and advances them on each Animate. An entry waits out its delay, takes
 * its start values in Begin, and is then written to the transform by Apply until its time is up.
 * Finished entries move to a second list before their completions run. Each target can vanish
 * while its tween runs, so it is looked up again at each stage.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace plat {
namespace {
bool Moves(TweenSystem::Kind k) {
    return k == TweenSystem::Kind::MoveTo || k == TweenSystem::Kind::MoveToLocal ||
           k == TweenSystem::Kind::MoveBy;
}
}  // namespace

void TweenSystem::Add(Entry e) {
    Transform* t = e.target.get();
    if (!t) return;
    for (auto& other : tweens_) {
        // Compared by group, not exact kind: a new MoveBy replaces a running MoveToLocal but
        // leaves a RotateTo alone.
        if (other.target.get() == t && Moves(other.kind) == Moves(e.kind)) other.done = true;
    }
    // Erased here, the replaced tween never reaches its completion. The object stands still while
    // the new one waits out its delay.
    std::erase_if(tweens_, [](const Entry& x) { return x.done; });
    tweens_.push_back(std::move(e));
}

void TweenSystem::Stop(const GameObject* go) {
    std::erase_if(tweens_, [go](const Entry& e) {
        Transform* t = e.target.get();
        return !t || t->gameObject() == go;
    });
}

int TweenSystem::Count(const GameObject* go) const {
    int n = 0;
    for (auto& e : tweens_) {
        Transform* t = e.target.get();
        // Tweens still in their delay count; those whose target is gone do not.
        n += t && (!go || t->gameObject() == go) ? 1 : 0;
    }
    return n;
}

void TweenSystem::Begin(Entry& e) {
    Transform* t = e.target.get();
    e.started = true;
    switch (e.kind) {
        case Kind::MoveTo:
            e.fromPosition = t->position();
            break;
        case Kind::MoveToLocal:
            e.fromPosition = t->localPosition();
            break;
        case Kind::MoveBy:
            e.fromPosition = t->position();
            // Until now toPosition held the amount. Own axes are read once, here, so turning the
            // object later does not bend the path.
            e.toPosition = e.fromPosition + (e.options.space == Transform::Space::Self
                                                 ? t->TransformDirection(e.toPosition)
                                                 : e.toPosition);
            break;
        case Kind::RotateTo:
            e.fromRotation = t->rotation();
            break;
        case Kind::RotateToLocal:
            e.fromRotation = t->localRotation();
            break;
    }
}

void TweenSystem::Apply(Entry& e, float k) {
    Transform* t = e.target.get();
    // An overshooting ease may hit exactly 1 midway, so k alone does not mark the end. The true
    // end takes the stored value, free of interpolation rounding.
    const bool end = k == 1.0f && e.done;
    switch (e.kind) {
        case Kind::MoveTo:
        case Kind::MoveBy:
            // Unclamped so that a spring's k above 1 carries past the end value.
            t->set_position(end ? e.toPosition : Vector3::LerpUnclamped(e.fromPosition, e.toPosition, k));
            break;
        case Kind::MoveToLocal:
            t->set_localPosition(end ? e.toPosition
                                     : Vector3::LerpUnclamped(e.fromPosition, e.toPosition, k));
            break;
        case Kind::RotateTo:
            t->set_rotation(end ? e.toRotation : Quaternion::SlerpUnclamped(e.fromRotation, e.toRotation, k));
            break;
        case Kind::RotateToLocal:
            t->set_localRotation(end ? e.toRotation
                                     : Quaternion::SlerpUnclamped(e.fromRotation, e.toRotation, k));
            break;
    }
}

void TweenSystem::Animate(float) {
    for (auto& e : tweens_) {
        if (!e.target.get()) {
            e.done = true;
            continue;
        }
        const float dt = e.options.realTime ? Time::unscaledDeltaTime : Time::deltaTime;
        e.elapsed += double(dt);
        if (e.elapsed < double(e.options.delay)) continue;
        if (!e.started) Begin(e);
        // Time beyond the delay counts at once: delay 0.5 and elapsed 0.6 start the run at 0.1.
        const double run = e.elapsed - double(e.options.delay);
        if (e.duration <= 0 || run >= double(e.duration)) {
            // Must be set before Apply, which tests it to write the exact end value.
            e.done = true;
            Apply(e, 1.0f);
        } else {
            Apply(e, Easing::Evaluate(e.options.ease, float(run / double(e.duration))));
        }
    }
    // Completions run after the walk: they may start or stop tweens.
    finished_.clear();
    for (auto& e : tweens_) {
        // The move leaves the done flag set, so the erase below removes the emptied entry. A
        // completion then finds only tweens that are still running.
        if (e.done && e.target.get()) finished_.push_back(std::move(e));
    }
    std::erase_if(tweens_, [](const Entry& e) { return e.done || !e.target.get(); });
    for (auto& e : finished_) {
        const TweenOptions& o = e.options;
        if (!o.onComplete.empty()) {
            GameObject* to = e.hasCompleteTarget ? o.onCompleteTarget.get() : e.target->gameObject();
            if (to) to->SendMessage(o.onComplete, o.onCompleteArg);
        }
        if (o.onCompleteFn) World::Guard(e.target.get(), "tween completion", [&o] { o.onCompleteFn(); });
    }
    finished_.clear();
}

}  // namespace plat
