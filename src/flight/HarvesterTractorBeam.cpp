/*
 * Searches for a target afresh each frame and drives the line, the sound and the pile from the
 * result. Start collects the candidates and the line's full width, which Update needs; Off is the
 * shared idle state. Line and sound are both optional.
 */
#include "flight/HarvesterTractorBeam.h"

#include "core/MyUtils.h"
#include "flight/GrowingPile.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"

using namespace plat;

void HarvesterTractorBeam::Register(TypeRegistry& types) {
    plat::Register<HarvesterTractorBeam>(types, [](TypeBuilder<HarvesterTractorBeam>& t) {
        t.Field("growingPile", &HarvesterTractorBeam::growingPile);
        t.Field("growthPercentPerSecond", &HarvesterTractorBeam::growthPercentPerSecond);
        t.Field("rangeFull", &HarvesterTractorBeam::rangeFull);
        t.Field("rangeEdge", &HarvesterTractorBeam::rangeEdge);
        t.Field("angle", &HarvesterTractorBeam::angle);
    });
}

void HarvesterTractorBeam::Start() {
    line_ = GetComponent<LineRenderer>();
    sound_ = GetComponent<AudioSource>();
    if (line_) {
        line_->set_positionCount(2);
        // Update overwrites widthMultiplier, so the original width is saved here to scale from.
        fullWidth_ = line_->widthMultiplier;
    }
    // The field's crystals are placed with the scene; none come later.
    for (GameObject* go : GameObject::FindGameObjectsWithTag("VolatileForHarvesting"))
        volatiles_.push_back(Ref<GameObject>(go));
    Off();
}

void HarvesterTractorBeam::Update() {
    const Vector3 from = transform()->position();
    // Just this one candidate is tested. If it is inactive, out of range or outside the cone, the
    // beam stays off and no farther object is tried.
    GameObject* nearest = MyUtils::GetNearest(volatiles_, from);
    target_ = nullptr;
    if (nearest && nearest->activeInHierarchy()) {
        const Vector3 to = nearest->transform()->position();
        const Vector3 d = to - from;
        const float distance = d.magnitude();
        if (distance <= rangeEdge && Vector3::Angle(transform()->up(), d) <= angle) target_ = nearest;
    }
    if (!target_) {
        Off();
        return;
    }
    const Vector3 to = target_->transform()->position();
    // With the default ranges a target at 200 gives 1 and one at 250 gives 0.
    const float w = MyUtils::MapInterval((to - from).magnitude(), rangeFull, rangeEdge, 1, 0);
    if (line_) {
        line_->widthMultiplier = w * fullWidth_;
        line_->set_enabled(true);
        line_->SetPosition(0, from);
        line_->SetPosition(1, to);
    }
    if (sound_) {
        sound_->volume = w;
        if (!sound_->isPlaying()) sound_->Play();
    }
    // The rate is a fraction per second: 0.02 fills an empty pile in 50 s. It does not depend on
    // the beam's width, and AddHeight clamps at 1.
    if (GrowingPile* pile = growingPile.get()) pile->AddHeight(growthPercentPerSecond * Time::deltaTime);
}

// Runs on every idle frame, so the sound is stopped only if it is playing.
void HarvesterTractorBeam::Off() {
    if (line_) line_->set_enabled(false);
    if (sound_ && sound_->isPlaying()) sound_->Stop();
}
