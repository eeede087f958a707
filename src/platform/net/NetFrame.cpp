/*
 * Checks the header of a received datagram and gives operations a readable name. Parse walks the
 * header in wire order and stops at the first mismatch. It sets op and payload only when it
 * returns Ok, so a caller has to look at the result before using either. Decoding the payload is
 * left to the Read methods of the message types.
 */
#include "platform/net/NetFrame.h"

namespace plat {

NetFrame::Result NetFrame::Parse(const uint8_t* data, size_t size, NetOp& op, WireReader& payload) {
    if (size > kMaxMessageBytes) return Result::TooLarge;
    WireReader r(data, size);
    uint8_t version = 0, code = 0;
    uint32_t length = 0;
    if (!r.U8(version)) return Result::Malformed;
    // The version is judged before the other header fields, so a peer with another header layout
    // gets BadVersion rather than Malformed.
    if (version != kVersion) return Result::BadVersion;
    // By now all six header bytes are consumed: a 10-byte datagram must state length 4, and 3 or 5
    // is Malformed.
    if (!r.U8(code) || !r.U32(length) || length != r.remaining()) return Result::Malformed;
    // A byte without an enumerator still passes as Ok; OpName then returns "unknown" for it.
    op = NetOp(code);
    payload = WireReader(r.cursor(), length);
    return Result::Ok;
}

const char* NetFrame::OpName(NetOp op) {
    // There is no default label, so a compiler with switch warnings can point out an enumerator
    // that lacks a name.
    switch (op) {
        case NetOp::Hello:
            return "Hello";
        case NetOp::JoinLobby:
            return "JoinLobby";
        case NetOp::LeaveLobby:
            return "LeaveLobby";
        case NetOp::CreateRoom:
            return "CreateRoom";
        case NetOp::JoinRoom:
            return "JoinRoom";
        case NetOp::JoinRandom:
            return "JoinRandom";
        case NetOp::LeaveRoom:
            return "LeaveRoom";
        case NetOp::SetProperties:
            return "SetProperties";
        case NetOp::Rpc:
            return "Rpc";
        case NetOp::Instantiate:
            return "Instantiate";
        case NetOp::Destroy:
            return "Destroy";
        case NetOp::DestroyAll:
            return "DestroyAll";
        case NetOp::RemoveBuffered:
            return "RemoveBuffered";
        case NetOp::Stream:
            return "Stream";
        case NetOp::LoadLevel:
            return "LoadLevel";
        case NetOp::Ping:
            return "Ping";
        case NetOp::Rejoin:
            return "Rejoin";
        case NetOp::JoinByCode:
            return "JoinByCode";
        case NetOp::Voice:
            return "Voice";
        case NetOp::Welcome:
            return "Welcome";
        case NetOp::RoomList:
            return "RoomList";
        case NetOp::JoinedRoom:
            return "JoinedRoom";
        case NetOp::OpFailed:
            return "OpFailed";
        case NetOp::PlayerEntered:
            return "PlayerEntered";
        case NetOp::PlayerLeft:
            return "PlayerLeft";
        case NetOp::MasterSwitched:
            return "MasterSwitched";
        case NetOp::PropertiesChanged:
            return "PropertiesChanged";
        case NetOp::Pong:
            return "Pong";
        case NetOp::Redirect:
            return "Redirect";
        case NetOp::RoomListPart:
            return "RoomListPart";
        case NetOp::RejoinToken:
            return "RejoinToken";
        case NetOp::JoinedRoomProperties:
            return "JoinedRoomProperties";
    }
    return "unknown";
}

}  // namespace plat
