/*
 * Routes pointer events from any UI element to the one registered instance, which plays a sound
 * and sends a haptic pulse. The static functions find the instance and call its matching OnUi
 * method, which hands its own sound and pulse to Feedback.
 */
#include "cockpit/pointer/PointerEnterExitSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void PointerEnterExitSound::Awake() {
    // The first one to wake keeps the role; a later duplicate removes itself before touching the
    // shared pointer.
    if (instance && instance != this) {
        Destroy(this);
        return;
    }
    instance = this;
    haptics = FindObjectOfType<Haptics>();
}

void PointerEnterExitSound::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the one still in use.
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

// Sound and pulse are independent: a missing sound does not stop the pulse, and without a pulse no
// search for Haptics is made. While none has been found, each pulse searches again.
void PointerEnterExitSound::Feedback(AudioSource* sound,
                                     const std::shared_ptr<Haptics::SimpleHapticEffect>& pulse) {
    if (sound) sound->Play();
    if (!pulse) return;
    // The player ship may be built after the scene's UI objects.
    if (!haptics) haptics = FindObjectOfType<Haptics>();
    if (haptics) haptics->AddHapticPulse(Haptics::Source::ActiveInteractionHand, pulse);
}

void PointerEnterExitSound::OnUiSelected() {
    Feedback(selected.get(), hapticForSelected);
}

void PointerEnterExitSound::OnUiDeselected() {
    Feedback(deselected.get(), hapticForDeselected);
}

void PointerEnterExitSound::OnUiClicked() {
    Feedback(clicked.get(), hapticForClicked);
}

void PointerEnterExitSound::Register(plat::TypeRegistry& types) {
    plat::Register<PointerEnterExitSound>(types, [](TypeBuilder<PointerEnterExitSound>& t) {
        t.Field("selected", &PointerEnterExitSound::selected);
        t.Field("deselected", &PointerEnterExitSound::deselected);
        t.Field("clicked", &PointerEnterExitSound::clicked);
        t.Field("hapticForSelected", &PointerEnterExitSound::hapticForSelected);
        t.Field("hapticForDeselected", &PointerEnterExitSound::hapticForDeselected);
        t.Field("hapticForClicked", &PointerEnterExitSound::hapticForClicked);
    });
}
