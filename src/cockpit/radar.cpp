#include "cockpit/radar.h"

#include "flight/radarTracked.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void radar::Awake() {
    instance = this;
    // Objects that appeared before the radar get their slots now.
    for (radarTracked* t : FindObjectsOfType<radarTracked>()) {
        if (t->enabled()) t->OnRadarCreated();
    }
}

void radar::OnDestroy() {
    for (size_t i = 0; i < blips.size(); ++i) {
        if (radarTracked* t = blips[i].tracked.get()) t->OnRadarDeleted();
    }
    if (instance == this) instance = nullptr;
}

void radar::AddTracked(radarTracked* t) {
    if (!t) return;
    // The blip object and its placement belong to the radar screen, which comes with the
    // cockpit instruments; the slot bookkeeping is here.
    t->iconState = radarTracked::IconState::Unknown;
    for (auto& b : blips) {
        if (!b.tracked) {
            b.tracked = t;
            return;
        }
    }
    blips.push_back(BlipInfo{Ref<radarTracked>(t)});
}

void radar::RemoveTracked(radarTracked* t) {
    for (auto& b : blips) {
        if (b.tracked.get() == t) {
            b.tracked = nullptr;
            return;
        }
    }
}

void radar::Register(plat::TypeRegistry& types) {
    plat::Register<radar>(types);
}
