#pragma once
// Match events, sent by the master client to every member and raised there.
#include "multiplayer/Multiplayer.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

class MultiplayerEventLog : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerEventLog)

    static inline plat::PerWorld<MultiplayerEventLog*> instance{nullptr};
    plat::Event<Multiplayer::Event, int, int> OnEvent;

    // Only on the master and only when the scene has an event log; elsewhere nothing.
    static void PublishEvent(Multiplayer::Event et, int playerID, int other);
    // Remote call "ReceiveEvent", from the master only.
    void ReceiveEvent(int et, int playerID, int other);

    void Awake() override;
    void OnDestroy() override;
};
