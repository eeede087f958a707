#include "flight/radarTracked.h"

#include "cockpit/TargetByGazing.h"
#include "flight/Enemy.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {
void DropAsTarget(radarTracked* item) {
    if (TargetByGazing* gazer = FindObjectOfType<TargetByGazing>()) gazer->TrackedItemDisabled(item);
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
