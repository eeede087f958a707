#pragma once
// The client of the room service. So far only its offline mode: single player runs in a local
// room of its own, so code that asks "am I in a room, am I the master" gets the same answers in
// both modes. The online connection, lobby and remote calls come with the room service.
#include <string>
#include <string_view>

namespace plat {

class NetClient {
public:
    // Offline mode: no connection; rooms created now are local. Switching it off leaves the
    // local room.
    static bool offlineMode();
    static void SetOfflineMode(bool offline);

    // The name other players see.
    static const std::string& nickName();
    static void SetNickName(std::string name);

    // Creates a room and joins it; an empty name gives an unnamed room. Offline this always
    // succeeds (leaving any previous local room); online it needs the service, which does not
    // exist yet, so it logs an error and gives false.
    static bool CreateRoom(std::string_view name);
    static void LeaveRoom();

    static bool inRoom();
    static const std::string& roomName();
    // In the local room this peer is the only member, actor 1, and its master.
    static bool isMasterClient();
    static int localActorNumber();  // 0 outside a room
    static int playerCountInRoom();

    // Back to the state of process start (tests).
    static void Reset();
};

}  // namespace plat
