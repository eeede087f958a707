/*
 * Runs the doors as a state machine in which calls begin a movement and animation events complete
 * it. OpenDoors and CloseDoors play a clip and enter Opening or Closing; the finish handlers,
 * reached through their bound names, then set Open or Closed. A clip without its finish event
 * would therefore leave the doors in the moving state, where both calls are ignored.
 */
#include "flight/station/HangerDoors.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

void HangerDoors::Register(plat::TypeRegistry& types) {
    plat::Register<HangerDoors>(types, [](plat::TypeBuilder<HangerDoors>& t) {
        t.Field("state", &HangerDoors::state);
        t.Field("openingSound", &HangerDoors::openingSound);
        t.Field("closingSound", &HangerDoors::closingSound);
        t.Field("interior", &HangerDoors::interior);
        t.Bind("OpenDoors", &HangerDoors::OpenDoors);
        t.Bind("CloseDoors", &HangerDoors::CloseDoors);
        t.Bind("DoorsBangShut", &HangerDoors::DoorsBangShut);
        t.Bind("OnDoorClosingAnimFinish", &HangerDoors::OnDoorClosingAnimFinish);
        t.Bind("OnDoorOpeningAnimFinish", &HangerDoors::OnDoorOpeningAnimFinish);
    });
}

// Looked up when used rather than kept: a launch may open the doors in the frame they are made,
// before the object's other components are there.
plat::Animator* HangerDoors::Anim() const { return GetComponent<plat::Animator>(); }
plat::AudioSource* HangerDoors::Source() const { return GetComponent<plat::AudioSource>(); }

void HangerDoors::Start() {
    // Brings the interior in line with the starting state, whatever the scene had it set to.
    ShowInterior(state != DoorState::Closed);
    if (state != DoorState::Closed)
        if (plat::Animator* a = Anim()) a->Play("StartDeckDoorOpened");
}

void HangerDoors::OpenDoors() {
    // A call made while the doors are still closing is dropped, not queued.
    if (!enabled() || state != DoorState::Closed) return;
    if (plat::Animator* a = Anim()) a->Play("StartDeckDoorOpen");
    if (plat::AudioSource* s = Source(); s && openingSound) s->PlayOneShot(openingSound);
    state = DoorState::Opening;
    // Shown from the start of the opening, since the gap reveals it long before the clip ends.
    ShowInterior(true);
}

void HangerDoors::CloseDoors() {
    if (!enabled() || state != DoorState::Open) return;
    if (plat::Animator* a = Anim()) a->Play("StartDeckDoorClose");
    // No sound is played here: the closing sound belongs to DoorsBangShut, so the clip decides
    // when it is heard.
    state = DoorState::Closing;
}

void HangerDoors::DoorsBangShut() {
    if (plat::AudioSource* s = Source(); s && closingSound) s->PlayOneShot(closingSound);
}

void HangerDoors::OnDoorClosingAnimFinish() {
    state = DoorState::Closed;
    // Hidden only now, because the interior can be seen until the doors have met.
    ShowInterior(false);
}

void HangerDoors::OnDoorOpeningAnimFinish() { state = DoorState::Open; }

void HangerDoors::ShowInterior(bool show) {
    if (plat::GameObject* go = interior.get()) go->SetActive(show);
}
