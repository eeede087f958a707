#pragma once
// The one owner of the connection to the networking service. It turns the wish to be online or
// offline into connect, disconnect, lobby and offline-room actions, tries once to reconnect and
// rejoin after an unexpected loss, and shows connection trouble as timed notices. Single player
// runs in the service's offline room, so the service is always either online (lobby or room) or
// offline with that room.
#include <string>
#include <string_view>

#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/net/NetMessages.h"
#include "platform/net/NetTransport.h"

class ConnectionManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ConnectionManager)

    // The service's region codes; the setting's names map to them and back.
    enum RegionCode : int { EU = 0, US = 1, Asia = 2, Japan = 3, None = 4, Australia = 5 };

    // The live manager; none when no scene made one.
    static inline plat::PerWorld<ConnectionManager*> instance{nullptr};

    // Where the service is ("host:port", from KORVANE_SERVER when the manager wakes). Empty: no
    // service, so every connect is refused at once and the game stays offline.
    std::string serverAddress;

    bool wantOnline = false;
    double timeToGoOnline = 0;  // game time before which no connect starts
    bool connecting = false;
    bool disconnecting = false;
    // A real room was joined or created; cleared by the return to the menu the player chooses.
    bool rejoinIfLeavingRoom = false;
    plat::Event<> OnConnectionStateChanged;  // after every change; may come more than once
    float disconnectedTime = 0;
    float reconnectAfter = 5;
    bool tryToReconnect = false;
    bool reconnecting = false;
    // The long-disconnection handling has acted (a disconnect asked for, or the way back to the
    // menu scheduled); it waits for the next connect or room event instead of acting each frame.
    bool longDisconnectHandled = false;

    bool online() const;
    static bool Online();
    bool busy() const { return connecting || disconnecting; }
    bool InLobby() const { return inLobby_; }
    void SetInLobby(bool value);

    void GoOnline();
    // Leaves any match flag behind and drops the wish to be online.
    void GoOffline();
    // Disconnects and connects again a second later (a region change).
    void Reconnect();

    static RegionCode StringToRegionCode(std::string_view region);
    static std::string RegionCodeToString(int code);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void OnConnectedToMaster();
    void OnJoinedLobby();
    void OnLeftLobby();
    void OnEnteredRoom(bool created);
    void OnLeftRoom();
    void OnRandomJoinFailed();
    void OnJoinFailed(plat::NetFailure cause);
    void OnDisconnected(plat::NetDisconnectCause cause);
    void OnDisconnectedFromNet();
    void EnterOfflineRoom();
    void Changed() { OnConnectionStateChanged.Raise(); }

    bool inLobby_ = false;
    bool reachedMaster_ = false;
    bool rejoinPending_ = false;  // a reconnect-and-rejoin was sent and has not ended  // this connection got as far as the master server
};
