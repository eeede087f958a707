/*
 * Grows a pulse from nothing to ScaleSize over its solid and fade times together, and fades its
 * tint during the second. OnSpawned restarts the clock, so a reused object plays from the
 * beginning.
 */
#include "flight/Pulsewave.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void Pulsewave::Register(plat::TypeRegistry& types) {
    plat::Register<Pulsewave>(types, [](plat::TypeBuilder<Pulsewave>& t) {
        t.Field("solidTime", &Pulsewave::solidTime);
        t.Field("fadeOutTime", &Pulsewave::fadeOutTime);
        t.Field("ScaleSize", &Pulsewave::ScaleSize);
        t.Bind("OnSpawned", &Pulsewave::OnSpawned);
    });
}

void Pulsewave::Awake() {
    if (plat::MeshRenderer* r = GetComponent<plat::MeshRenderer>()) material_ = r->material();
    if (material_) defaultColour_ = material_->GetColor("_TintColor");
    sound_ = GetComponent<plat::AudioSource>();
    spawnTime_ = plat::Time::time;
}

void Pulsewave::OnSpawned() {
    transform()->set_localScale({0, 0, 0});
    // The previous run may have left the tint fully faded.
    if (material_) material_->SetColor("_TintColor", defaultColour_);
    spawnTime_ = plat::Time::time;
    if (sound_) sound_->Play();
}

void Pulsewave::Update() {
    const float t = float(plat::Time::time - spawnTime_);
    const float total = solidTime + fadeOutTime;
    // With both times at 1 and ScaleSize 10, the scale is 5 after one second and 7.5 at 1.5
    // seconds, when the alpha is halved. A total of zero means full size at once.
    const float grown = total > 0 ? std::clamp(t / total, 0.0f, 1.0f) : 1.0f;
    transform()->set_localScale(plat::Vector3{1, 1, 1} * (ScaleSize * grown));
    if (!material_) return;
    // Starting from the noted colour each frame keeps the fade from compounding.
    plat::Color c = defaultColour_;
    if (t > solidTime)
        c.a = fadeOutTime > 0 ? defaultColour_.a * (1 - std::clamp((t - solidTime) / fadeOutTime, 0.0f, 1.0f)) : 0;
    material_->SetColor("_TintColor", c);
}
