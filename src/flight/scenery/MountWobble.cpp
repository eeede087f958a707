/*
 * Keeps a mount swaying by a chain of tweens: StartWobble eases to one tilt, and that tween's
 * completion calls it again.
 */
#include "flight/scenery/MountWobble.h"

#include "core/CachedRandom.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/tween/Tween.h"

using namespace plat;

void MountWobble::Register(TypeRegistry& types) {
    plat::Register<MountWobble>(types, [](TypeBuilder<MountWobble>& t) {
        t.Field("maxDegrees", &MountWobble::maxDegrees);
        t.Field("wobbleTime", &MountWobble::wobbleTime);
        t.Bind("StartWobble", &MountWobble::StartWobble);
    });
}

void MountWobble::Start() { StartWobble(); }

void MountWobble::StartWobble() {
    // Being off breaks the chain here, and it takes a new StartWobble call to resume it.
    if (!isActiveAndEnabled()) return;
    // Before the tables are filled their points are all zero: the mount rests a moment.
    CachedRandom* r = CachedRandom::instance;
    // With maxDegrees 2, a point (0.5, -0.5) tilts 1 degree about x and -1 about y.
    const Vector2 p = r ? r->circles.GetNext() * maxDegrees : Vector2{0, 0};
    TweenOptions o;
    o.ease = Ease::EaseInOutCubic;
    o.onCompleteFn = [this] { StartWobble(); };
    Tween::LocalRotateTo(gameObject(), Vector3{p.x, p.y, 0}, wobbleTime, o);
}
