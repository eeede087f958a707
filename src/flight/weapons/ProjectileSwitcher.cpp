/*
 * Activates one of three objects and deactivates the others each time the component is enabled, so
 * a changed quality setting shows at the next enable.
 */
#include "flight/weapons/ProjectileSwitcher.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ProjectileSwitcher::Register(TypeRegistry& types) {
    plat::Register<ProjectileSwitcher>(types, [](TypeBuilder<ProjectileSwitcher>& t) {
        t.Field("lowQuality", &ProjectileSwitcher::lowQuality);
        t.Field("mediumQuality", &ProjectileSwitcher::mediumQuality);
        t.Field("highQuality", &ProjectileSwitcher::highQuality);
    });
}

void ProjectileSwitcher::OnEnable() {
    const int q = Config::effectQuality;
    // At quality 0 or below, a missing low object is not replaced: shown is null and the others
    // are hidden.
    GameObject* shown = q <= 0                    ? lowQuality.get()
                        : q == 1 && mediumQuality ? mediumQuality.get()
                                                  : highQuality.get();
    for (GameObject* v : {lowQuality.get(), mediumQuality.get(), highQuality.get()}) {
        // Comparing pointers keeps an object that fills two slots consistently on or off.
        if (v) v->SetActive(v == shown);
    }
}
