#pragma once
// On a flat screen the monitor canvas becomes a screen overlay laid out for 1920 x 1080, and its
// HUD steps aside while the view is on the nav computer. With a headset it leaves the canvas be.
#include "platform/engine/Essentials.h"

class NavCompArm;

class MonitorHudHelper : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MonitorHudHelper)

    plat::Ref<plat::GameObject> hud;
    plat::Ref<NavCompArm> navComp;  // none: the HUD always shows

    void Start() override;
    void Update() override;
};
