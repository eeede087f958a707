#pragma once
// A ship's ion shield that mission scripts switch. It turns about its own Z while it was on when
// the scene started; switching it later shows or hides it without changing that.
#include "platform/engine/Essentials.h"

class IonShield : public plat::Behaviour {
public:
    KORVANE_COMPONENT(IonShield)

    plat::Ref<plat::GameObject> shield;
    bool isOn = false;
    float speed = 30;  // degrees per second

    void TurnShieldOn();
    void TurnShieldOff();

    void Start() override;
    void Update() override;
};
