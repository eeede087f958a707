/*
 * Plays the hover and click sounds for the UI through one component per world. The static pointer
 * calls forward to whichever component claimed the instance in Awake, and that one plays its own
 * sources.
 */
#include "cockpit/PointerEnterExitSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void PointerEnterExitSound::Awake() {
    // A second component removes itself and leaves the first in place.
    if (instance && instance != this) {
        Destroy(this);
        return;
    }
    instance = this;
}

// The comparison matters for such a duplicate: its destruction must not clear the first one's
// claim.
void PointerEnterExitSound::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PointerEnterExitSound::OnPointerEnter() {
    if (instance) instance->OnUiSelected();
}

void PointerEnterExitSound::OnPointerExit() {
    if (instance) instance->OnUiDeselected();
}

void PointerEnterExitSound::OnPointerClick() {
    if (instance) instance->OnUiClicked();
}

// The controller pulses of these moments come with controller vibration.
void PointerEnterExitSound::OnUiSelected() {
    // A sound left unset is skipped.
    if (selected) selected->Play();
}

void PointerEnterExitSound::OnUiDeselected() {
    if (deselected) deselected->Play();
}

void PointerEnterExitSound::OnUiClicked() {
    if (clicked) clicked->Play();
}

void PointerEnterExitSound::Register(plat::TypeRegistry& types) {
    plat::Register<PointerEnterExitSound>(types, [](TypeBuilder<PointerEnterExitSound>& t) {
        t.Field("selected", &PointerEnterExitSound::selected);
        t.Field("deselected", &PointerEnterExitSound::deselected);
        t.Field("clicked", &PointerEnterExitSound::clicked);
    });
}
