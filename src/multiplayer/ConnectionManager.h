#pragma once
// The one owner of the connection to the networking service. So far the wish to be online or
// offline and its notification, which the main menu's tabs set; the connecting, the lobby and
// the reconnecting that act on the wish come with the multiplayer menu.
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class ConnectionManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ConnectionManager)

    // The live manager; none when no scene made one.
    static inline plat::PerWorld<ConnectionManager*> instance{nullptr};

    bool wantOnline = false;
    bool connecting = false;
    bool disconnecting = false;
    plat::Event<> OnConnectionStateChanged;

    // Leaves any match flag behind and drops the wish to be online.
    void GoOffline();

    void Awake() override;
    void OnDestroy() override;
};
