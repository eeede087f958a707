// Feeds arbitrary datagrams to the room service's message decoder. A decoded message must
// encode and decode again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"

using namespace plat;

namespace {

// Decodes r as an M, encodes that into one frame, decodes the frame into a second M and encodes
// again; the two encodings must match. The input itself is not compared, so a payload that decodes
// but is spelled differently from the encoder's output still passes as long as its re-encoding is
// stable.
template <class M>
void Check(NetOp op, WireReader& r) {
    M m;
    // A payload that does not decode as M is an accepted outcome, so this leaves quietly; the
    // aborts below are kept for messages that did decode.
    if (!ReadWhole(r, m)) return;
    std::vector<uint8_t> once, twice;
    NetFrame::Build(once, op, [&](WireWriter& w) { m.Write(w); });
    M again;
    NetOp op2{};
    WireReader r2(nullptr, 0);
    // This frame came from the encoder, not from the input, so a refusal here means writer and
    // reader disagree.
    if (NetFrame::Parse(once.data(), once.size(), op2, r2) != NetFrame::Result::Ok || !ReadWhole(r2, again)) {
        std::abort();
    }
    NetFrame::Build(twice, op, [&](WireWriter& w) { again.Write(w); });
    // Bytes are compared rather than messages: M needs no equality operator, and a float holding
    // NaN, which never equals itself, still matches.
    if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetOp op{};
    WireReader r(nullptr, 0);
    if (NetFrame::Parse(data, size, op, r) != NetFrame::Result::Ok) return 0;
    // The op alone picks the message type, and is passed on so that the frame is rebuilt under the
    // same op.
    switch (op) {
        case NetOp::Hello:
            Check<HelloMsg>(op, r);
            break;
        case NetOp::Welcome:
            Check<WelcomeMsg>(op, r);
            break;
        case NetOp::CreateRoom:
            Check<CreateRoomMsg>(op, r);
            break;
        case NetOp::JoinRoom:
            Check<JoinRoomMsg>(op, r);
            break;
        case NetOp::JoinRandom:
            Check<JoinRandomMsg>(op, r);
            break;
        case NetOp::RoomList:
            Check<RoomListMsg>(op, r);
            break;
        case NetOp::JoinedRoom:
            Check<JoinedRoomMsg>(op, r);
            break;
        case NetOp::OpFailed:
            Check<OpFailedMsg>(op, r);
            break;
        case NetOp::PlayerEntered:
            Check<PlayerEnteredMsg>(op, r);
            break;
        case NetOp::PlayerLeft:
            Check<PlayerLeftMsg>(op, r);
            break;
        case NetOp::MasterSwitched:
            Check<MasterSwitchedMsg>(op, r);
            break;
        // Both ops carry the same message type, so one case serves them.
        case NetOp::SetProperties:
        case NetOp::PropertiesChanged:
            Check<SetPropertiesMsg>(op, r);
            break;
        case NetOp::Rpc:
            Check<RpcMsg>(op, r);
            break;
        case NetOp::Instantiate:
            Check<InstantiateMsg>(op, r);
            break;
        case NetOp::Destroy:
            Check<DestroyMsg>(op, r);
            break;
        case NetOp::RemoveBuffered:
            Check<RemoveBufferedMsg>(op, r);
            break;
        case NetOp::Stream:
            Check<StreamMsg>(op, r);
            break;
        case NetOp::LoadLevel:
            Check<LoadLevelMsg>(op, r);
            break;
        case NetOp::Ping:
        case NetOp::Pong:
            Check<PingMsg>(op, r);
            break;
        case NetOp::Rejoin:
            Check<RejoinMsg>(op, r);
            break;
        case NetOp::RejoinToken:
            Check<RejoinTokenMsg>(op, r);
            break;
        case NetOp::RoomListPart:
            Check<RoomListPartMsg>(op, r);
            break;
        case NetOp::JoinedRoomProperties:
            Check<SetPropertiesMsg>(op, r);
            break;
        case NetOp::Voice:
            Check<VoiceMsg>(op, r);
            break;
        case NetOp::Redirect:
            Check<RedirectMsg>(op, r);
            break;
        // Ops without a case of their own are put through the same round trip as EmptyMsg.
        default:
            Check<EmptyMsg>(op, r);
            break;
    }
    return 0;
}
