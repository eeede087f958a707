/*
 * Keeps one bolt for each strike point in range of the emitter. Start collects the points under
 * the gate's root; each update first adds bolts for points newly in range, then retires those
 * whose point has left or is gone. Retired bolts are switched off and cached for the next point,
 * and each point is told when this emitter starts or stops striking it.
 */
#include "flight/drives/HyperGateLightning.h"

#include <algorithm>

#include "flight/drives/HyperGateLightningTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Random.h"
#include "platform/render/LightningBolt.h"

using namespace plat;

void HyperGateLightning::Register(TypeRegistry& types) {
    plat::Register<HyperGateLightning>(types, [](TypeBuilder<HyperGateLightning>& t) {
        t.Field("maxDistance", &HyperGateLightning::maxDistance);
        t.Field("boltTemplate", &HyperGateLightning::boltTemplate);
    });
}

void HyperGateLightning::Start() {
    // Recorded once, so ranges are measured from this place while the strike points move.
    myWorldPosition = transform()->position();
    sound = GetComponent<AudioSource>();
    randomGenerator.Seed(Random::generator().NextU64());  // each emitter its own sequence
    for (HyperGateLightningTarget* t : transform()->root()->gameObject()->GetComponentsInChildren<HyperGateLightningTarget>(true))
        targets.emplace_back(t);
    lightningEffects.reserve(targets.size());
    cachedLightningBolts.reserve(targets.size());
}

// Prefers a cached bolt, dropping references whose bolt no longer exists, and instantiates the
// template only when the cache runs dry. The caller must handle null and simply tries again on the
// next update.
LightningBolt* HyperGateLightning::TakeBolt() {
    while (!cachedLightningBolts.empty()) {
        LightningBolt* b = cachedLightningBolts.back().get();
        cachedLightningBolts.pop_back();
        if (b) {
            b->gameObject()->SetActive(true);
            return b;
        }
    }
    GameObject* go = Instantiate(boltTemplate, transform());
    LightningBolt* b = go ? go->GetComponent<LightningBolt>() : nullptr;
    if (!b) return nullptr;
    b->random = Rng(randomGenerator.NextU64());
    return b;
}

void HyperGateLightning::Update() {
    const float max2 = maxDistance * maxDistance;
    bool anyInRange = false;
    for (auto& ref : targets) {
        HyperGateLightningTarget* t = ref.get();
        if (!t || (t->transform()->position() - myWorldPosition).sqrMagnitude() > max2) continue;
        anyInRange = true;
        const bool drawn = std::any_of(lightningEffects.begin(), lightningEffects.end(),
                                       [t](const auto& e) { return e.first.get() == t; });
        if (drawn) continue;
        LightningBolt* b = TakeBolt();
        if (!b) continue;
        b->startObject = gameObject();
        b->endObject = t->gameObject();
        lightningEffects.emplace_back(t, b);
        t->AddRemoveSource(this, true);
    }
    if (!anyInRange) {
        RemoveAll();
        return;
    }
    // Uses the same limit as the adding pass: a point exactly at maxDistance is accepted there and
    // kept here, so it cannot flicker between the two.
    std::erase_if(lightningEffects, [&](auto& e) {
        HyperGateLightningTarget* t = e.first.get();
        if (t && (t->transform()->position() - myWorldPosition).sqrMagnitude() <= max2) return false;
        if (LightningBolt* b = e.second.get()) {
            b->gameObject()->SetActive(false);
            cachedLightningBolts.push_back(e.second);
        }
        if (t) t->AddRemoveSource(this, false);
        return true;
    });
    // Started only when silent, so the clip is not restarted on every frame.
    if (AudioSource* s = sound.get(); s && !s->isPlaying()) s->Play();
}

void HyperGateLightning::RemoveAll() {
    for (auto& [target, bolt] : lightningEffects) {
        if (LightningBolt* b = bolt.get()) {
            b->gameObject()->SetActive(false);
            cachedLightningBolts.push_back(bolt);
        }
        if (HyperGateLightningTarget* t = target.get()) t->AddRemoveSource(this, false);
    }
    // Emptying the list makes a second call harmless, as when the emitter is disabled and then
    // destroyed.
    lightningEffects.clear();
    if (AudioSource* s = sound.get(); s && s->isPlaying()) s->Stop();
}

void HyperGateLightning::OnDisable() { RemoveAll(); }
void HyperGateLightning::OnDestroy() { RemoveAll(); }
