#pragma once
// A short pooled flash over the view: each time the pool hands it out it waits, fades to its
// colour, then fades back. Off the camera, it draws through the camera fader under the ship.
#include "cockpit/camera/ScreenFader.h"

class FlashScreen : public ScreenFader {
public:
    KORVANE_COMPONENT(FlashScreen)

    float startDelay = 0;  // seconds before the flash starts

    // The pool's spawn notification.
    void OnSpawned();

private:
    plat::Routine Flash();
    plat::RoutineHandle flashing;
};
