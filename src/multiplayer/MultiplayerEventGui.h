#pragma once
// The match's event lines: the last `maxDisplayedEvents` events, oldest at the top.
#include <string>

#include "multiplayer/Multiplayer.h"
#include "platform/engine/Essentials.h"

namespace plat {
class Text;
}
class MultiplayerEventLog;

class MultiplayerEventGui : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerEventGui)

    plat::Ref<plat::Text> mainText;  // the one on this object when not given
    plat::Ref<MultiplayerEventLog> events;
    int displayedEvents = 0;
    int maxDisplayedEvents = 5;

    void Start() override;
    void OnEvent(Multiplayer::Event et, int playerID, int other);
};
