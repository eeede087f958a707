#pragma once
// The cockpit nav computer's swing-out arm: open or closed, remembered across stages through the
// save state, reported to the mission registry when an animation ends, and in flat-screen play
// the target of the NavComp view control.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/data/EnumNames.h"

namespace plat {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace plat

class NavCompControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompControl)
    enum class Position { Open = 0, Opening = 1, Closed = 2, Closing = 3 };

    plat::Event<> OnStateChanged;
    std::shared_ptr<plat::AudioClip> soundOnClose;
    std::vector<plat::Ref<plat::GameObject>> navcompCameras;  // flat-screen views of the screen
    bool navCompActive = false;  // the flat-screen view looks at the nav computer

    Position State() const { return state; }
    void set_State(Position p);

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

    Position state = Position::Open;
    plat::Ref<plat::Animator> anim;
    plat::Ref<plat::AudioSource> audioSource;
};
KORVANE_ENUM_NAMES(NavCompControl::Position, "Open", "Opening", "Closed", "Closing")
