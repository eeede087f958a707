/*
 * Pulls its object towards a tracked one each frame, in position, rotation or both. Share turns
 * each strength into the part of the remaining gap to close this frame, and Update feeds it to
 * Lerp and Slerp. The up direction is corrected last, on the rotation the matching has left.
 */
#include "flight/scenery/SmoothedMatch.h"

#include <cmath>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

using namespace plat;

void SmoothedMatch::Register(TypeRegistry& types) {
    plat::Register<SmoothedMatch>(types, [](TypeBuilder<SmoothedMatch>& t) {
        t.Field("objectToTrack", &SmoothedMatch::objectToTrack);
        t.Field("matchLocalPosition", &SmoothedMatch::matchLocalPosition);
        t.Field("matchGlobalPosition", &SmoothedMatch::matchGlobalPosition);
        t.Field("smoothPosition", &SmoothedMatch::smoothPosition);
        t.Field("smoothPositionStrength", &SmoothedMatch::smoothPositionStrength);
        t.Field("matchLocalRotation", &SmoothedMatch::matchLocalRotation);
        t.Field("matchGlobalRotation", &SmoothedMatch::matchGlobalRotation);
        t.Field("smoothRotation", &SmoothedMatch::smoothRotation);
        t.Field("smoothRotationStrength", &SmoothedMatch::smoothRotationStrength);
        t.Field("keepOwnUpDirection", &SmoothedMatch::keepOwnUpDirection);
    });
}

float SmoothedMatch::Share(float strength, float dt) {
    // The strengths were tuned as a share per frame at the headset's 72 frames a second; as a
    // decay over time they close the same gap per second whatever the frame rate.
    constexpr float referenceRate = 72;
    // The ends are handled apart, so pow gets a base strictly between 0 and 1.
    if (strength >= 1) return 1;
    if (strength <= 0 || dt <= 0) return 0;
    // Strength 0.1 closes 0.1 of the gap in a 1/72 s frame; a 1/36 s frame gives 1 - 0.9 * 0.9 =
    // 0.19, the same as two short ones.
    return 1 - std::pow(1 - strength, dt * referenceRate);
}

void SmoothedMatch::Update() {
    const Transform* target = objectToTrack.get();
    if (!target) return;
    Transform* self = transform();
    const float dt = Time::deltaTime;
    // Without smoothing the share is 1, which lands on the target at once.
    const float p = smoothPosition ? Share(smoothPositionStrength, dt) : 1;
    const float r = smoothRotation ? Share(smoothRotationStrength, dt) : 1;
    if (matchLocalPosition)
        self->set_localPosition(Vector3::Lerp(self->localPosition(), target->localPosition(), p));
    // With both local and global matching on, this step starts from where the local one left the
    // object.
    if (matchGlobalPosition) self->set_position(Vector3::Lerp(self->position(), target->position(), p));
    if (matchLocalRotation)
        self->set_localRotation(Quaternion::Slerp(self->localRotation(), target->localRotation(), r));
    if (matchGlobalRotation) self->set_rotation(Quaternion::Slerp(self->rotation(), target->rotation(), r));
    // Keeps the forward direction just reached but takes up from the parent, or from the world
    // without one, so the target's roll is not passed on.
    if (keepOwnUpDirection) {
        const Transform* parent = self->parent();
        self->set_rotation(Quaternion::LookRotation(self->forward(), parent ? parent->up() : Vector3::up()));
    }
}
