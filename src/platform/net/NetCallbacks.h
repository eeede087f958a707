#pragma once
// What the room service tells game code, one set per client.
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/net/NetMessages.h"
#include "platform/net/NetPlayer.h"
#include "platform/net/NetTransport.h"

namespace plat {

struct NetCallbacks {
    Event<> connectedToMaster;
    Event<> joinedLobby;
    Event<> leftLobby;
    Event<const std::vector<RoomInfo>&> roomListUpdate;
    Event<> createdRoom;
    Event<> joinedRoom;
    Event<> leftRoom;
    Event<NetFailure, const std::string&> createRoomFailed;
    Event<NetFailure, const std::string&> joinRoomFailed;
    Event<NetFailure, const std::string&> joinRandomFailed;
    Event<const NetPlayer&> playerEntered;
    // `inactive`: dropped and may come back within the player time to live.
    Event<const NetPlayer&, bool> playerLeft;
    Event<const NetPlayer&, const PropertyTable&> playerPropertiesUpdate;
    Event<const PropertyTable&> roomPropertiesUpdate;
    Event<const NetPlayer&> masterClientSwitched;
    Event<NetDisconnectCause> disconnected;
    // A voice packet of another member; the message is reused for the next one.
    Event<const VoiceMsg&> voiceReceived;
};

}  // namespace plat
