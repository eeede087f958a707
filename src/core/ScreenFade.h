#pragma once
// Covering the view with a colour, as the ship's death and failure sequences ask. The cockpit's
// screen fader does it; the ship, below the cockpit, asks through this base.
#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"

class ScreenFade : public plat::Behaviour {
public:
    virtual void StartFadeToColour(plat::Color colour, float seconds) = 0;
};
