#pragma once
// The art scenes' switches: the multiplayer switches, with nothing of their own.
#include "core/MultiplayerEnableDisable.h"

class ChangesForArtScenes : public MultiplayerEnableDisable {
public:
    KORVANE_COMPONENT(ChangesForArtScenes)
};
