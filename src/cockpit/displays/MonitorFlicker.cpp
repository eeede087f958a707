/*
 * Start puts one private copy of the material on all monitors and launches an endless coroutine
 * that moves the copy's texture offset. Because the monitors share the copy, they jump together,
 * and the source material is left unchanged.
 */
#include "cockpit/displays/MonitorFlicker.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace plat;

void MonitorFlicker::Start() {
    // Without a source material the coroutine never starts, which is why Flicker can use the copy
    // without a null check.
    if (!monitorMaterial) return;
    modified = std::make_shared<Material>(*monitorMaterial);
    for (auto& m : monitors)
        if (m) m->set_sharedMaterial(modified);
    StartCoroutine(Flicker());
}

Routine MonitorFlicker::Flicker() {
    while (true) {
        if (!offsets.empty())
            modified->set_mainTextureOffset(offsets[size_t(Random::Range(0, int(offsets.size())))]);
        co_await Wait::Seconds(Random::Range(minStep, maxStep));
    }
}

void MonitorFlicker::Register(plat::TypeRegistry& types) {
    plat::Register<MonitorFlicker>(types, [](TypeBuilder<MonitorFlicker>& t) {
        t.Field("monitors", &MonitorFlicker::monitors);
        t.Field("monitorMaterial", &MonitorFlicker::monitorMaterial);
        t.Field("offsets", &MonitorFlicker::offsets);
        t.Field("minStep", &MonitorFlicker::minStep);
        t.Field("maxStep", &MonitorFlicker::maxStep);
    });
}
