#pragma once
// One message on the wire: a version byte, an operation byte, the payload length, the payload.
// A datagram holds exactly one message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net/WireReader.h"
#include "platform/net/WireWriter.h"

namespace plat {

enum class NetOp : uint8_t {
    // Client to server.
    Hello = 1,
    JoinLobby,
    LeaveLobby,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetProperties,
    Rpc,
    Instantiate,
    Destroy,
    DestroyAll,
    RemoveBuffered,
    Stream,
    LoadLevel,
    Ping,
    // A rejoin with the long token; JoinRoom's rejoin form is refused.
    Rejoin,
    // A join by the room code the server gave the room, the only way into a hidden room.
    JoinByCode,
    // A voice packet to everyone in the room or to the sender's team; relayed as it is.
    Voice,
    // Server to client; Rpc, Instantiate, Destroy, Stream and LoadLevel are relayed as they are.
    Welcome = 64,
    RoomList,
    JoinedRoom,
    OpFailed,
    PlayerEntered,
    PlayerLeft,
    MasterSwitched,
    PropertiesChanged,
    Pong,
    // One part of a room list too long for one message; the last part completes the list.
    RoomListPart,
    // The token that proves a member on a rejoin; sent after JoinedRoom.
    RejoinToken,
    // Properties of the room (target 0) or a member that did not fit in JoinedRoom; sent
    // before it and applied with it.
    JoinedRoomProperties,
    // The room asked for lives on another server of the shared lobby: the client goes there.
    Redirect,
};

class NetFrame {
public:
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kHeaderBytes = 6;
    // Anything larger is refused unread.
    static constexpr size_t kMaxMessageBytes = 32 * 1024;

    // Clears `out` and writes the message through `write(WireWriter&)`.
    template <class F>
    static void Build(std::vector<uint8_t>& out, NetOp op, F&& write) {
        out.clear();
        WireWriter w(out);
        w.U8(kVersion);
        w.U8(uint8_t(op));
        w.U32(0);
        write(w);
        w.PatchU32(2, uint32_t(out.size() - kHeaderBytes));
    }

    enum class Result { Ok, TooLarge, BadVersion, Malformed };
    // Checks the header; `payload` reads the rest. The length must match the datagram exactly.
    static Result Parse(const uint8_t* data, size_t size, NetOp& op, WireReader& payload);
    static const char* OpName(NetOp op);
};

}  // namespace plat
