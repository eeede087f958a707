#pragma once
// A lightning emitter on a hyper gate: bolts reach every strike point of the gate that comes
// within range as the structure turns. Bolts are kept and reused, never destroyed while the
// emitter lives; the crackle plays while any bolt is drawn.
#include <utility>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Rng.h"
#include "platform/math/Vector3.h"

namespace plat {
class AudioSource;
class LightningBolt;
}  // namespace plat
class HyperGateLightningTarget;

class HyperGateLightning : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HyperGateLightning)
    float maxDistance = 100;
    plat::TemplateRef boltTemplate;  // a template with a LightningBolt on its root

    size_t DrawnBolts() const { return lightningEffects.size(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RemoveAll();
    plat::LightningBolt* TakeBolt();

    std::vector<plat::Ref<plat::LightningBolt>> cachedLightningBolts;
    std::vector<std::pair<plat::Ref<HyperGateLightningTarget>, plat::Ref<plat::LightningBolt>>> lightningEffects;
    std::vector<plat::Ref<HyperGateLightningTarget>> targets;
    plat::Vector3 myWorldPosition;
    plat::Rng randomGenerator;
    plat::Ref<plat::AudioSource> sound;
};
