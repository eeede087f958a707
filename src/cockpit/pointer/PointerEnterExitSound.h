#pragma once
// The shared hover and click feedback of the world-space UI, a sound and a pulse on the hand that
// points; one per scene.
#include <memory>

#include "flight/Haptics.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

namespace plat {
class AudioSource;
}

class PointerEnterExitSound : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PointerEnterExitSound)

    static inline plat::PerWorld<PointerEnterExitSound*> instance{nullptr};

    plat::Ref<plat::AudioSource> selected, deselected, clicked;
    std::shared_ptr<Haptics::SimpleHapticEffect> hapticForSelected, hapticForDeselected, hapticForClicked;
    plat::Ref<Haptics> haptics;  // the scene's, found at creation or at the first pulse

    // Nothing without an instance.
    static void OnPointerEnter();
    static void OnPointerExit();
    static void OnPointerClick();

    void OnUiSelected();
    void OnUiDeselected();
    void OnUiClicked();

    void Awake() override;
    void OnDestroy() override;

private:
    void Feedback(plat::AudioSource* sound, const std::shared_ptr<Haptics::SimpleHapticEffect>& pulse);
};
