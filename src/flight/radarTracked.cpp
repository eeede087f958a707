#include "flight/radarTracked.h"

#include "flight/Enemy.h"
#include "flight/TargetLock.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {
// The player's target lock (the cockpit's gaze targeter), remembered while its object stays active. A search that found none is not
// repeated within the frame while no object has been added since. Items hidden or removed by the
// thousand (a big fight's world torn down) would otherwise each search every object.
struct GazerLookup {
    Ref<TargetLock> gazer;
    long long noneInFrame = -1;
    size_t objectsThen = 0;
};
const PerWorld<GazerLookup> gazerLookup;

TargetLock* Gazer() {
    GazerLookup& l = gazerLookup.get();
    if (TargetLock* g = l.gazer.get(); g && g->gameObject()->committed() && g->gameObject()->activeInHierarchy())
        return g;
    const long long frame = Time::frameCount;
    const size_t objects = World::Current().objectCount();
    if (l.noneInFrame == frame && objects <= l.objectsThen) {
        l.objectsThen = objects;
        return nullptr;
    }
    l.gazer = Ref<TargetLock>(FindObjectOfType<TargetLock>());
    l.noneInFrame = l.gazer ? -1 : frame;
    l.objectsThen = objects;
    return l.gazer.get();
}

void DropAsTarget(radarTracked* item) {
    if (TargetLock* gazer = Gazer()) gazer->TrackedItemDisabled(item);
}
}  // namespace

void radarTracked::Awake() {
    enemy = GetComponent<Enemy>();
    thisTransform = transform();
}

void radarTracked::set_VisibleOnRadar(bool visible) {
    const bool was = visibleOnRadar;
    visibleOnRadar = visible;
    if (was && !visible) DropAsTarget(this);
}

void radarTracked::Register() {
    if (added || !display) return;
    display->AddTracked(this);
    added = true;
}

void radarTracked::Unregister() {
    if (display && added) {
        display->RemoveTracked(this);
        added = false;
    }
    DropAsTarget(this);
}

void radarTracked::Register(plat::TypeRegistry& types) {
    plat::Register<radarTracked>(types, [](TypeBuilder<radarTracked>& t) {
        t.Field("blipColor", &radarTracked::blipColor);
        t.Field("icon", &radarTracked::icon);
        t.Field("displayName", &radarTracked::displayName);
    });
}
