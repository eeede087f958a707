#pragma once
// The shared hover and click sounds of the world-space UI; one per scene.
#include "platform/engine/Engine.h"
#include "platform/engine/PerWorld.h"

namespace plat {
class AudioSource;
}

class PointerEnterExitSound : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PointerEnterExitSound)

    static inline plat::PerWorld<PointerEnterExitSound*> instance{nullptr};

    plat::Ref<plat::AudioSource> selected, deselected, clicked;

    // Nothing without an instance.
    static void OnPointerEnter();
    static void OnPointerExit();
    static void OnPointerClick();

    void OnUiSelected();
    void OnUiDeselected();
    void OnUiClicked();

    void Awake() override;
    void OnDestroy() override;
};
