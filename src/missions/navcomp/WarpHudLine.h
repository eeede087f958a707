#pragma once
// A line under the flat-screen HUD's text with the Warp tab's state, so a pilot lining up on the
// warp destination in the forward view reads what the tab says without looking away: the first
// check the drive fails, in the tab's words, or that the tab's button can be pressed. Empty while
// there is no destination, and with a headset, where the nav computer is in view while aligning.
#include <string>

#include "platform/engine/Essentials.h"

namespace plat {
class Text;
}
class WarpDrive;

class WarpHudLine : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WarpHudLine)

    plat::Ref<plat::Text> textDisplay;

    // What the line says for the drive's state now (empty: nothing to say).
    static const char* LineFor(const WarpDrive& d);

    void Start() override;
    void Update() override;

private:
    plat::Ref<WarpDrive> drive;
    const char* shown = nullptr;
};
