#pragma once
// The cockpit nav computer's swing-out arm: open or closed, remembered across stages through the
// save state, reported to the mission registry when an animation ends, and in flat-screen play
// the target of the NavComp view control.
#include <memory>
#include <vector>

#include "flight/NavCompArm.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/data/EnumNames.h"

namespace plat {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace plat

class NavCompControl : public NavCompArm {
public:
    KORVANE_COMPONENT(NavCompControl)

    plat::Event<> OnStateChanged;
    std::shared_ptr<plat::AudioClip> soundOnClose;
    std::vector<plat::Ref<plat::GameObject>> navcompCameras;  // flat-screen views of the screen

    void set_State(Position p) override;

    void ForceNavCompState(bool open);
    void CloseNavCompIfOpen();
    // Animation events at the end of the opening and closing animations.
    void OnOpened();
    void OnClosed();
    void PointerVisible(bool visible);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Persist();

    plat::Ref<plat::Animator> anim;
    plat::Ref<plat::AudioSource> audioSource;
};
KORVANE_ENUM_NAMES(NavCompControl::Position, "Open", "Opening", "Closed", "Closing")
