#pragma once
// A mark with no behaviour of its own: the match's bots are kept up by the match manager
// (MultiplayerSceneManager) and flown by their `Bot`. It has no per-frame hook, so it costs
// nothing where a scene carries it.
#include "platform/engine/core/Component.h"

class BotManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BotManager)
};
