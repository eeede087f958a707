/*
 * Update compares what the drives report with what the particle system is doing and acts only
 * where they differ, so Play and Stop are not called again on every frame.
 */
#include "flight/DustMoteController.h"

#include "core/Config.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/WarpDrive.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Essentials.h"
#include "platform/render/ParticleSystem.h"

using namespace plat;

void DustMoteController::Register(TypeRegistry& types) {
    plat::Register<DustMoteController>(types, [](TypeBuilder<DustMoteController>& t) {
        t.Field("dustMotes", &DustMoteController::dustMotes);
        t.Field("warp", &DustMoteController::warp);
        t.Field("hyper", &DustMoteController::hyper);
    });
}

void DustMoteController::Start() {
    if (!*Config::dust) plat::Destroy(gameObject());
}

void DustMoteController::Update() {
    ParticleSystem* p = dustMotes.get();
    if (!p) return;
    const WarpDrive* w = warp.get();
    const HyperDrive* h = hyper.get();
    // One active drive is enough, and a drive that is not set counts as idle, so a ship may have
    // either, both or neither.
    const bool transit = (w && w->state == EngineState::Active) || (h && h->state == EngineState::Active);
    if (transit && p->isPlaying()) p->Stop();
    else if (!transit && !p->isPlaying()) p->Play();
}
