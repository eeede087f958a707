/*
 * Steers the net client between the online service and an offline room, which stands in whenever
 * there is no connection. GoOnline and GoOffline record the wish in wantOnline, and Update acts on
 * it once nothing is in progress. The client's callbacks, hooked up in Awake, clear the progress
 * flags and lead from the master server to the lobby, or into a room. A lost link ends in
 * OnDisconnectedFromNet, which tries to rejoin or falls back to EnterOfflineRoom.
 */
#include "multiplayer/ConnectionManager.h"

#include <cstdlib>
#include <string>

#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/MultiplayerUtils.h"
#include "core/MyUtils.h"
#include "core/UserNotification.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/NetClient.h"

using plat::NetClient;

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void ConnectionManager::Register(plat::TypeRegistry& types) {
    plat::Register<ConnectionManager>(types, [](plat::TypeBuilder<ConnectionManager>& t) {
        t.Field("reconnectAfter", &ConnectionManager::reconnectAfter);
    });
}

bool ConnectionManager::online() const {
    // The second test keeps the offline room from counting as online, which Update relies on to
    // leave it alone when no connection is wanted.
    return NetClient::isConnectedAndReady() && !NetClient::offlineMode();
}

bool ConnectionManager::Online() {
    ConnectionManager* cm = instance;
    return cm && cm->online();
}

void ConnectionManager::SetInLobby(bool value) {
    if (inLobby_ == value) return;
    inLobby_ = value;
    Changed();
}

// The match is exact and case-sensitive; an unknown name, such as "us", gives None.
ConnectionManager::RegionCode ConnectionManager::StringToRegionCode(std::string_view region) {
    if (region == "US") return US;
    if (region == "Europe") return EU;
    if (region == "Asia") return Asia;
    if (region == "Australia") return Australia;
    if (region == "Japan") return Japan;
    return None;
}

std::string ConnectionManager::RegionCodeToString(int code) {
    // Europe by the name the region list and the forward map use, so every code maps back.
    switch (code) {
        case EU: return "Europe";
        case US: return "US";
        case Asia: return "Asia";
        case Japan: return "Japan";
        case Australia: return "Australia";
        default: return "";
    }
}

void ConnectionManager::Awake() {
    if (instance && instance != this) {
        // A later scene's manager: the first one stays in charge.
        plat::Destroy(gameObject());
        // Returning here keeps the duplicate from hooking up callbacks and handling each network
        // event a second time.
        return;
    }
    instance = this;
    plat::DontDestroyOnLoad(gameObject());
    // The environment variable fills in only an empty address; one already set wins.
    if (const char* env = std::getenv("KORVANE_SERVER"); env && serverAddress.empty()) serverAddress = env;
    if (NetClient::nickName().empty())
        NetClient::SetNickName(NetProtocol::NickName("", plat::Random::generator()));

    auto& cb = NetClient::callbacks();
    plat::Ref<plat::Object> me(this);
    // Leaving on purpose withdraws the wish to rejoin, so Update does not pull the player back
    // into the match.
    GameEvents::Get().leavingMatch.Add(me, [this] { rejoinIfLeavingRoom = false; });
    cb.connectedToMaster.Add(me, [this] { OnConnectedToMaster(); });
    cb.joinedLobby.Add(me, [this] { OnJoinedLobby(); });
    cb.leftLobby.Add(me, [this] { OnLeftLobby(); });
    cb.createdRoom.Add(me, [this] { OnEnteredRoom(true); });
    cb.joinedRoom.Add(me, [this] { OnEnteredRoom(false); });
    cb.leftRoom.Add(me, [this] { OnLeftRoom(); });
    cb.joinRandomFailed.Add(me, [this](plat::NetFailure, const std::string&) { OnRandomJoinFailed(); });
    auto joinFailed = [this](plat::NetFailure cause, const std::string&) { OnJoinFailed(cause); };
    cb.joinRoomFailed.Add(me, joinFailed);
    cb.createRoomFailed.Add(me, joinFailed);
    cb.disconnected.Add(me, [this](plat::NetDisconnectCause c) { OnDisconnected(c); });
}

void ConnectionManager::Start() {
    Changed();
}

void ConnectionManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ConnectionManager::OnApplicationQuit() {
    // With these flags OnDisconnectedFromNet cannot choose to rejoin when the link closes during
    // the quit.
    wantOnline = false;
    connecting = false;
    disconnecting = true;
    tryToReconnect = false;
    reconnecting = false;
}

void ConnectionManager::GoOnline() {
    // Zero cancels the delay a Reconnect may have set, so the next free Update can connect at
    // once.
    timeToGoOnline = 0;
    if (!wantOnline) {
        wantOnline = true;
        plat::Log::Info(std::string("ConnectionManager wanting to go online (connecting ") + TrueFalse(connecting) +
                        " disconnecting " + TrueFalse(disconnecting) + ")");
    }
    Changed();
}

void ConnectionManager::GoOffline() {
    // The match flag drops immediately, while the link itself is closed later by Update.
    MultiplayerSceneManager::inMultiplayer = false;
    if (wantOnline) {
        wantOnline = false;
        plat::Log::Info(std::string("ConnectionManager wanting to go offline (connecting ") +
                        TrueFalse(connecting) + " disconnecting " + TrueFalse(disconnecting) + ")");
    }
    Changed();
}

void ConnectionManager::Reconnect() {
    plat::Log::Info("ConnectionManager reconnecting");
    connecting = false;
    // The flags are set before Disconnect so that its callback finds them even if it comes at
    // once. With disconnecting set, a requested close leads to the offline room instead of a
    // rejoin, and Update then connects afresh a second later: a call at time 20 allows it from 21.
    disconnecting = true;
    wantOnline = true;
    timeToGoOnline = plat::Time::time + 1.0;
    // Leaving by the link's end keeps this player's seat for the time to live, so the match
    // could be rejoined; a goodbye to the room would give it up.
    NetClient::LeaveLobby();
    NetClient::Disconnect();
    Changed();
}

void ConnectionManager::Update() {
    if (busy()) return;
    if (!wantOnline) {
        if (online()) {
            plat::Log::Info("ConnectionManager disconnecting");
            disconnecting = true;
            NetClient::Disconnect();
            Changed();
        }
        return;
    }
    if (plat::Time::time >= timeToGoOnline) {
        timeToGoOnline = 0;
        // Only the offline room or a dead link starts a connection; in other states the client is
        // left to go on.
        if (NetClient::offlineMode() || NetClient::state() == NetClient::State::Disconnected) {
            const std::string region = Config::region;
            plat::Log::Info("ConnectionManager connecting to region " + region);
            // Cleared for each attempt, so OnDisconnected can tell a connection that broke from
            // one that was never made.
            reachedMaster_ = false;
            bool accepted = false;
            // Without a service the offline room stays: single player never loses its room.
            if (!serverAddress.empty()) {
                NetClient::SetOfflineMode(false);
                NetClient::SetAutomaticallySyncScene(true);
                accepted = NetClient::ConnectUsingSettings(NetProtocol::Settings(region, serverAddress));
            }
            if (accepted) {
                connecting = true;
            } else {
                plat::Log::Error("Failed to initialise connection to " + region + ", going offline");
                wantOnline = false;
                // Without an address the offline mode was not touched and its room stays. After a
                // refused attempt it has been switched off above, so the room must be made again.
                if (!NetClient::offlineMode()) EnterOfflineRoom();
            }
            Changed();
        }
    }
    if (!NetClient::offlineMode() && NetClient::state() == NetClient::State::Disconnected) {
        disconnectedTime += plat::Time::deltaTime;
        // Returning here skips the reset at the end, so the time adds up over the frames. A frame
        // with a link or in offline mode sets it back to zero.
        if (disconnectedTime <= reconnectAfter) return;
        if (rejoinIfLeavingRoom && !longDisconnectHandled) {
            // Acts once; the next connect, lobby or room event allows it again.
            longDisconnectHandled = true;
            if (NetClient::ReconnectAndRejoin()) {
                // Tells OnConnectedToMaster that this link belongs to a rejoin and must not be led
                // to the lobby.
                rejoinPending_ = true;
                UserNotification::AddTimedNotification(this, "Disconnected - reconnecting to multiplayer network");
            } else {
                UserNotification::AddTimedNotification(
                    this, "Disconnected from multiplayer network and could not reconnect. Returning to menu.");
                MyUtils::Invoke(this, [] { MultiplayerUtils::ReturnToMenu(); }, 1.0f);
                return;
            }
        } else if (longDisconnectHandled) {
            return;
        }
    }
    disconnectedTime = 0;
}

void ConnectionManager::OnConnectedToMaster() {
    connecting = false;
    tryToReconnect = true;
    reachedMaster_ = true;
    // The link a rejoin made: the client goes on into the room, not to the lobby.
    if (rejoinPending_) return Changed();
    reconnecting = false;
    longDisconnectHandled = false;
    // Offline mode reaches this callback as well, but has no lobby to join.
    if (NetClient::offlineMode()) {
        disconnecting = false;
        MultiplayerSceneManager::inMultiplayer = false;
    } else {
        plat::Log::Info("ConnectionManager connected");
        // OnJoinedLobby calls this method again, and the lobby test then stops a second join.
        if (NetClient::isConnectedAndReady() && !NetClient::inRoom() && !NetClient::inLobby() &&
            NetClient::state() == NetClient::State::ConnectedToMaster) {
            plat::Log::Info("Joining Lobby");
            NetClient::JoinLobby();
        }
    }
    Changed();
}

void ConnectionManager::OnJoinedLobby() {
    plat::Log::Info("Joined lobby");
    OnConnectedToMaster();
    // Set again because the call above returns early while a rejoin is pending, and because it
    // leaves disconnecting alone when online.
    connecting = false;
    disconnecting = false;
    tryToReconnect = true;
    reconnecting = false;
    MultiplayerSceneManager::inMultiplayer = false;
    SetInLobby(true);
    Changed();
}

void ConnectionManager::OnLeftLobby() {
    plat::Log::Info("Left lobby");
    SetInLobby(false);
    Changed();
}

void ConnectionManager::OnEnteredRoom(bool created) {
    rejoinPending_ = false;
    connecting = false;
    disconnecting = false;
    tryToReconnect = true;
    if (NetClient::offlineMode()) {
        plat::Log::Info(created ? "OnCreatedRoom offline" : "Joined room offline");
    } else {
        plat::Log::Info(created ? "OnCreatedRoom" : "Joined room");
        longDisconnectHandled = false;
        // From here on a long disconnect may rejoin, until leavingMatch clears the flag.
        rejoinIfLeavingRoom = true;
        MultiplayerSceneManager::inMultiplayer = true;
        SetInLobby(false);
        // Raised after the flags are set, so listeners already find the player in a match and out
        // of the lobby.
        GameEvents::Get().matchEntered.Raise();
        // This needs reconnecting as OnDisconnectedFromNet left it, so the flag is cleared only
        // afterwards.
        if (!created && reconnecting) UserNotification::AddTimedNotification(this, "Rejoined match");
    }
    reconnecting = false;
    Changed();
}

void ConnectionManager::OnLeftRoom() {
    plat::Log::Info("OnLeftRoom");
    Changed();
}

void ConnectionManager::OnRandomJoinFailed() {
    UserNotification::AddTimedNotification(this, "Join random room failed");
    Changed();
    tryToReconnect = true;
    reconnecting = false;
}

void ConnectionManager::OnJoinFailed(plat::NetFailure cause) {
    // The lobby set the match flag when it asked; no room came of it.
    if (!NetClient::inRoom()) MultiplayerSceneManager::inMultiplayer = false;
    rejoinPending_ = false;
    if (cause == plat::NetFailure::RejoinRefused && reconnecting) {
        // The seat was given up (its time to live ran out): the match is lost, once.
        reconnecting = false;
        if (!longDisconnectHandled) {
            // Update tests the same flag, so the notice and the return to the menu are not
            // scheduled from both places.
            longDisconnectHandled = true;
            UserNotification::AddTimedNotification(
                this, "Disconnected from multiplayer network and could not reconnect. Returning to menu.");
            MyUtils::Invoke(this, [] { MultiplayerUtils::ReturnToMenu(); }, 1.0f);
        }
    }
    Changed();
}

void ConnectionManager::OnDisconnected(plat::NetDisconnectCause cause) {
    // Closed passes straight on without a warning; any other cause is logged and shown to the
    // player first.
    if (cause != plat::NetDisconnectCause::Closed) {
        const std::string name = plat::NetDisconnectCauseName(cause);
        const bool broke = reachedMaster_;
        plat::Log::Warning(std::string(broke ? "Connection failed: " : "Failed to connect: ") + name);
        connecting = false;
        disconnecting = false;
        Changed();
        UserNotification::AddTimedNotification(
            this, (broke ? "Connection to multiplayer failed: " : "Connection to multiplayer network failed: ") + name);
    }
    OnDisconnectedFromNet();
}

void ConnectionManager::OnDisconnectedFromNet() {
    reconnecting = false;
    rejoinPending_ = false;
    SetInLobby(false);
    // The offline room takes over when no connection is wanted, when the close was requested, or
    // when a rejoin has already been tried without success.
    if (!wantOnline || NetClient::offlineMode() || disconnecting || !tryToReconnect) {
        EnterOfflineRoom();
        return;
    }
    if (NetClient::ReconnectAndRejoin()) {
        rejoinPending_ = true;
        UserNotification::AddTimedNotification(this, "Disconnected - trying to reconnect");
        reconnecting = true;
    } else {
        UserNotification::AddTimedNotification(this, "Disconnected");
        // A player who was only in the lobby has no match to be taken out of.
        if (MultiplayerSceneManager::inMultiplayer) MultiplayerUtils::ReturnToMenu();
    }
    // One try per connection: if the rejoin's link fails before the master server, the lobby or a
    // room is reached, the next disconnect goes to the offline room. Reaching one of them sets the
    // flag again.
    tryToReconnect = false;
}

void ConnectionManager::EnterOfflineRoom() {
    MultiplayerSceneManager::inMultiplayer = false;
    connecting = false;
    disconnecting = false;
    // Offline mode comes first, since CreateRoom would otherwise ask the service for a room. A
    // room that already exists is kept.
    NetClient::SetOfflineMode(true);
    if (!NetClient::inRoom()) NetClient::CreateRoom("");
    Changed();
}
