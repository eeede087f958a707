/*
 * ApplyThrust reduces the ship's acceleration and turning input to one thrust number for the
 * directions this flame answers to, then shows, scales, rolls and sounds the child that Awake
 * found. Without a child the thrust is still worked out, but nothing is shown. originActive_
 * mirrors the child's active state, so switching happens only on a change.
 */
#include "flight/Thruster.h"

#include <algorithm>
#include <cmath>

#include "core/CachedRandom.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/math/Quaternion.h"

using namespace plat;

void Thruster::Register(TypeRegistry& types) {
    plat::Register<Thruster>(types, [](TypeBuilder<Thruster>& t) {
        t.Field("directions", &Thruster::directions);
        t.Field("minThrustPercentToShow", &Thruster::minThrustPercentToShow);
        t.Field("maxExpectedAccel", &Thruster::maxExpectedAccel);
        t.Field("rotationalAccelMultiplier", &Thruster::rotationalAccelMultiplier);
    });
}

void Thruster::Awake() {
    Transform* t = transform();
    if (t->childCount() > 0) {
        origin_ = t->GetChild(0);
        // Kept because ApplyThrust overwrites the child's scale and must start from the authored
        // one each time.
        originalScale_ = origin_->localScale();
        sound_ = origin_->gameObject()->GetComponent<AudioSource>();
    }
}

void Thruster::ApplyThrust(Vector3 accel, Vector3 angular) {
    float thrust = 0;
    if (directions & Main) {
        // The flame points backward along its own z axis: forward acceleration drives it.
        const float forward = -transform()->InverseTransformDirection(accel).z;
        // With the default 0.01, a forward value of 0.005 gives 0.5 and 0.02 is capped at 1;
        // backward acceleration gives 0.
        thrust = std::min(std::max(forward, 0.0f) / maxExpectedAccel, 1.0f);
    }
    if (rotationalAccelMultiplier != 1) angular = angular * rotationalAccelMultiplier;
    auto part = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // Each part is capped at 1 but the sum is not: Main and PosX both at full give 2, a flame
    // twice its authored size.
    if (directions & PosX) thrust += part(angular.x);
    if (directions & NegX) thrust += part(-angular.x);
    if (directions & PosY) thrust += part(angular.y);
    if (directions & NegY) thrust += part(-angular.y);
    if (directions & PosZ) thrust += part(angular.z);
    if (directions & NegZ) thrust += part(-angular.z);
    thrust_ = thrust;
    if (!origin_) return;

    if (thrust > minThrustPercentToShow) {
        if (!originActive_) {
            origin_->gameObject()->SetActive(true);
            originActive_ = true;
            if (sound_) sound_->Play();
        }
        origin_->set_localScale(originalScale_ * thrust);
        CachedRandom* cached = CachedRandom::Filled();
        origin_->set_localRotation(cached ? cached->rotsAboutZ.GetNext()
                                          : Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), Vector3::forward()));
        // Small changes are skipped: at volume 0.5 a thrust of 0.58 leaves it alone, while 0.65 is
        // applied.
        if (sound_ && std::fabs(sound_->volume - std::min(thrust, 1.0f)) > minVolumeChangeToApply)
            sound_->volume = std::min(thrust, 1.0f);
    } else if (originActive_) {
        // originActive_ starts true, so a first call at or below the threshold comes here and
        // hides the flame.
        origin_->gameObject()->SetActive(false);
        originActive_ = false;
        if (sound_) {
            sound_->Stop();
            sound_->volume = 0;
        }
    }
}
