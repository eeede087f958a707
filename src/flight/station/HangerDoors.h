#pragma once
// A hangar's doors: an animator slides them ("StartDeckDoorOpen", "StartDeckDoorClose", and
// "StartDeckDoorOpened" for doors that start open) and its animation events move the state on:
// Closed -> Opening (OpenDoors) -> Open (the opening's end) -> Closing (CloseDoors) -> Closed (the
// closing's end). The interior shows only while the doors are not closed.
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"

namespace plat {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace plat

class HangerDoors : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HangerDoors)

    enum class DoorState { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    DoorState state = DoorState::Closed;
    std::shared_ptr<plat::AudioClip> openingSound, closingSound;
    plat::Ref<plat::GameObject> interior;

    // Only from Closed, and only while the component is enabled; anything else does nothing.
    void OpenDoors();
    // Only from Open, and only while the component is enabled.
    void CloseDoors();
    bool IsOpen() const { return state == DoorState::Open; }

    // Animation events of the door clips.
    void DoorsBangShut();
    void OnDoorClosingAnimFinish();
    void OnDoorOpeningAnimFinish();

    void Start() override;

private:
    void ShowInterior(bool show);
    plat::Animator* Anim() const;
    plat::AudioSource* Source() const;
};
KORVANE_ENUM_NAMES(HangerDoors::DoorState, "Closed", "Opening", "Open", "Closing")
