/*
 * Runs one coroutine per enabled shield that swaps the material's main texture at random
 * intervals. OnEnable starts it, OnDisable stops it, and Start supplies the material it draws on.
 */
#include "flight/damage/ShieldAnimation.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

using namespace plat;

void ShieldAnimation::Register(TypeRegistry& types) {
    plat::Register<ShieldAnimation>(types, [](TypeBuilder<ShieldAnimation>& t) {
        t.Field("BeamFrames", &ShieldAnimation::BeamFrames);
        t.Field("minStep", &ShieldAnimation::minStep);
        t.Field("maxStep", &ShieldAnimation::maxStep);
    });
}

void ShieldAnimation::Start() {
    if (auto* r = GetComponent<MeshRenderer>()) mat = r->material();
}

void ShieldAnimation::OnEnable() {
    // The handle guards against a second loop running beside the first.
    if (!animator) animator = StartCoroutine(Animate());
}

void ShieldAnimation::OnDisable() {
    if (animator) StopCoroutine(animator);
    // Cleared so that the next OnEnable starts the loop again.
    animator = {};
}

Routine ShieldAnimation::Animate() {
    // This first wait gives Start time to fill mat. Without a material or frames the loop idles.
    co_await Wait::NextFrame();
    for (;;) {
        if (mat && !BeamFrames.empty()) mat->set_mainTexture(BeamFrames[size_t(Random::Range(0, int(BeamFrames.size())))]);
        co_await Wait::Seconds(Random::Range(minStep, maxStep));
    }
}
