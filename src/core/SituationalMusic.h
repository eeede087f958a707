#pragma once
// The in-mission music on the player's ship, on an object of its own that the mission scenes
// switch off in the transit scenes. So far only that object; the playlists come later.
#include "platform/engine/core/Component.h"

class SituationalMusic : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SituationalMusic)
};
