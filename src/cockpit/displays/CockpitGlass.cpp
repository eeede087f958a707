/*
 * Switches the listed objects on or off once at start, after Config::Init has made the setting
 * available; empty references are skipped.
 */
#include "cockpit/displays/CockpitGlass.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void CockpitGlass::Start() {
    Config::Init();
    for (auto& g : glassObjects)
        if (g) g->SetActive(Config::cockpitGlass);
}

void CockpitGlass::Register(plat::TypeRegistry& types) {
    plat::Register<CockpitGlass>(
        types, [](TypeBuilder<CockpitGlass>& t) { t.Field("glassObjects", &CockpitGlass::glassObjects); });
}
