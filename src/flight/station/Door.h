#pragma once
// A sliding door of a station interior: opened, it slides `translateValue` toward its left along
// its own right axis (in its parent's space, so a turned or scaled parent slides it the right way),
// stays open `waitTime` seconds and slides back. The slides are OTweens, on real time.
#include "flight/station/OTween.h"
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class Door : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Door)

    float translateValue = 2;
    float easeTime = 1;
    OTween::EaseType ease = OTween::EaseType::CubicOut;
    float waitTime = 3;

    // Does nothing while the door is already moving or open: two slides at once would fight.
    void OpenDoor();
    bool Busy() const { return busy; }

    // Tween callbacks.
    void UpdateOpenDoor(float f);
    void EndOpen();
    void UpdateCloseDoor(float f);
    void EndClose();

    void Start() override;

private:
    plat::Routine WaitThenClose();
    plat::Vector3 SlideAxis() const;
    void PlaySound() const;

    plat::Vector3 StartlocalPos, endlocalPos;
    bool busy = false;
};
