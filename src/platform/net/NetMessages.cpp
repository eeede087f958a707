/*
 * Turns message structs into payload bytes and back. Each message has a Write and a Read that go
 * through the same fields in the same order; position alone tells fields apart, so a change to one
 * method needs the same change in the other. Reads are chained so that the first failure ends the
 * message and returns false. Fields read before that point keep their new values, so a message is
 * usable only after Read returned true. The helpers at the top hold the limits shared by many
 * messages.
 */
#include "platform/net/NetMessages.h"

namespace plat {

namespace {

// One byte limit serves room names, nicknames, ordered property keys, remote method names,
// template names and scenes, so changing it affects all of them.
bool Name(WireReader& r, std::string& s) {
    return r.String(s, kMaxNameBytes);
}

// For actor numbers, view ids, counts and durations, where zero is legal. A negative number goes
// through r.Fail() and leaves v at its old value.
bool NonNegative(WireReader& r, int& v) {
    int32_t x;
    if (!r.I32(x)) return false;
    if (x < 0) return r.Fail();
    v = x;
    return true;
}

// Takes either sign, unlike NonNegative; the messages below use it for sender. The int32_t local
// keeps the wire size at four bytes whatever the width of int.
bool Int(WireReader& r, int& v) {
    int32_t x;
    if (!r.I32(x)) return false;
    v = x;
    return true;
}

// Entries go out in the sequence the container holds them, and ReadOrdered fills its list in that
// same sequence, so the order survives the trip.
void WriteOrdered(WireWriter& w, const OrderedProperties& props) {
    w.U32(uint32_t(props.size()));
    for (const auto& [key, value] : props) {
        w.String(key);
        w.Value(NetValue::FromProperty(value));
    }
}

bool ReadOrdered(WireReader& r, OrderedProperties& props) {
    uint32_t n;
    // Six is the least an entry can take: four bytes for the key's length prefix and two for the
    // value. The count is checked before the resize, so a bad one does not lead to an allocation.
    if (!r.Count(n, 6)) return false;
    props.resize(n);
    NetValue v;
    for (auto& [key, value] : props) {
        // A value that reads well but cannot become a property refuses the whole message, not just
        // that entry.
        if (!Name(r, key) || !r.Value(v) || !v.ToProperty(value)) return r.Fail();
    }
    return true;
}

}  // namespace

const char* NetFailureName(NetFailure f) {
    switch (f) {
        case NetFailure::None:
            return "none";
        case NetFailure::GameFull:
            return "room full";
        case NetFailure::GameClosed:
            return "room closed";
        case NetFailure::GameDoesNotExist:
            return "no such room";
        case NetFailure::GameIdAlreadyExists:
            return "room name taken";
        case NetFailure::NoMatchFound:
            return "no matching room";
        case NetFailure::NotInLobby:
            return "not connected";
        case NetFailure::AlreadyInRoom:
            return "already in a room";
        case NetFailure::RejoinRefused:
            return "rejoin refused";
        case NetFailure::InvalidOperation:
            return "invalid operation";
        // Count is listed only to keep the switch complete without a default label; it shares
        // "unknown" with values outside the enum.
        case NetFailure::Count:
            break;
    }
    return "unknown";
}

void HelloMsg::Write(WireWriter& w) const {
    w.String(appVersion);
    w.String(region);
    w.String(nickName);
}
bool HelloMsg::Read(WireReader& r) {
    return Name(r, appVersion) && Name(r, region) && Name(r, nickName);
}

void WelcomeMsg::Write(WireWriter& w) const {
    w.F64(serverTime);
}
bool WelcomeMsg::Read(WireReader& r) {
    return r.F64(serverTime);
}

void RoomOptions::Write(WireWriter& w) const {
    w.I32(maxPlayers);
    w.I32(playerTtlMs);
    w.I32(emptyRoomTtlMs);
    w.Bool(isOpen);
    w.Bool(isVisible);
    w.Properties(customProperties);
    w.StringList(lobbyProperties);
    // Written only when set, with no flag to announce it. It therefore has to stay the last field
    // here, and nothing may follow the options in a message that contains them, as in
    // CreateRoomMsg.
    if (!codeProperty.empty()) w.String(codeProperty);
}
bool RoomOptions::Read(WireReader& r) {
    // When the payload ends after lobbyProperties, nothing is read into this field. Without the
    // clear, a reused object would keep the code property of an earlier message.
    codeProperty.clear();
    return NonNegative(r, maxPlayers) && NonNegative(r, playerTtlMs) && NonNegative(r, emptyRoomTtlMs) &&
           r.Bool(isOpen) && r.Bool(isVisible) && r.Properties(customProperties, kMaxNameBytes) &&
           r.StringList(lobbyProperties, kMaxNameBytes) && (r.AtEnd() || Name(r, codeProperty));
}

void JoinByCodeMsg::Write(WireWriter& w) const {
    w.I32(code);
}
bool JoinByCodeMsg::Read(WireReader& r) {
    return NonNegative(r, code);
}

void CreateRoomMsg::Write(WireWriter& w) const {
    w.String(name);
    options.Write(w);
}
bool CreateRoomMsg::Read(WireReader& r) {
    return Name(r, name) && options.Read(r);
}

void JoinRoomMsg::Write(WireWriter& w) const {
    w.String(name);
    w.Bool(rejoin);
    w.I32(actor);
    // The unsigned token travels as a signed 64-bit number with its bits kept: a token with all
    // bits set goes out as -1 and the cast in Read restores it. JoinedRoomMsg does the same.
    w.I64(int64_t(token));
}
bool JoinRoomMsg::Read(WireReader& r) {
    int64_t t;
    if (!(Name(r, name) && r.Bool(rejoin) && NonNegative(r, actor) && r.I64(t))) return false;
    token = uint64_t(t);
    return true;
}

void RejoinMsg::Write(WireWriter& w) const {
    w.String(name);
    w.I32(actor);
    token.Write(w);
}
bool RejoinMsg::Read(WireReader& r) {
    return Name(r, name) && NonNegative(r, actor) && token.Read(r);
}

// Same layout as RejoinMsg, so the name, actor and token received here can be sent back unchanged
// to rejoin.
void RejoinTokenMsg::Write(WireWriter& w) const {
    w.String(roomName);
    w.I32(actor);
    token.Write(w);
}
bool RejoinTokenMsg::Read(WireReader& r) {
    return Name(r, roomName) && NonNegative(r, actor) && token.Read(r);
}

void JoinRandomMsg::Write(WireWriter& w) const {
    w.Properties(filter);
    w.I32(maxPlayers);
}
bool JoinRandomMsg::Read(WireReader& r) {
    return r.Properties(filter, kMaxNameBytes) && NonNegative(r, maxPlayers);
}

void RoomInfo::Write(WireWriter& w) const {
    w.String(name);
    w.I32(playerCount);
    w.I32(maxPlayers);
    w.Bool(isOpen);
    WriteOrdered(w, listed);
}
bool RoomInfo::Read(WireReader& r) {
    return Name(r, name) && NonNegative(r, playerCount) && NonNegative(r, maxPlayers) && r.Bool(isOpen) &&
           ReadOrdered(r, listed);
}

void RoomListMsg::Write(WireWriter& w) const {
    w.U32(uint32_t(rooms.size()));
    for (const auto& room : rooms) room.Write(w);
}
bool RoomListMsg::Read(WireReader& r) {
    uint32_t n;
    // Name prefix, two counts, a flag and the listed count.
    if (!r.Count(n, 17)) return false;
    rooms.resize(n);
    for (auto& room : rooms) {
        if (!room.Read(r)) return false;
    }
    return true;
}

void RoomListPartMsg::Write(WireWriter& w) const {
    w.U16(index);
    w.U16(count);
    w.U32(uint32_t(rooms.size()));
    for (const auto& room : rooms) room.Write(w);
}
bool RoomListPartMsg::Read(WireReader& r) {
    uint32_t n;
    if (!(r.U16(index) && r.U16(count))) return false;
    // With count 3 the valid indexes are 0, 1 and 2. A count of 0 is refused because no part could
    // then complete the list.
    if (count == 0 || index >= count) return r.Fail();
    // The same minimum as in RoomListMsg: 4 + 4 + 4 + 1 + 4 = 17 bytes for a room with an empty
    // name and nothing listed. A new field in RoomInfo changes both places.
    if (!r.Count(n, 17)) return false;
    rooms.resize(n);
    for (auto& room : rooms) {
        if (!room.Read(r)) return false;
    }
    return true;
}

void PlayerInfo::Write(WireWriter& w) const {
    w.I32(actor);
    w.String(nickName);
    w.Bool(inactive);
    w.Properties(properties);
}
bool PlayerInfo::Read(WireReader& r) {
    return NonNegative(r, actor) && Name(r, nickName) && r.Bool(inactive) &&
           r.Properties(properties, kMaxNameBytes);
}

void JoinedRoomMsg::Write(WireWriter& w) const {
    w.String(roomName);
    w.I32(actor);
    w.I32(master);
    w.I64(int64_t(token));
    w.I32(maxPlayers);
    w.Bool(isOpen);
    w.Bool(isVisible);
    w.Properties(roomProperties);
    w.StringList(lobbyProperties);
    w.U32(uint32_t(players.size()));
    for (const auto& p : players) p.Write(w);
    w.String(level);
    w.F64(serverTime);
}
bool JoinedRoomMsg::Read(WireReader& r) {
    int64_t t;
    if (!(Name(r, roomName) && NonNegative(r, actor) && NonNegative(r, master) && r.I64(t) &&
          NonNegative(r, maxPlayers) && r.Bool(isOpen) && r.Bool(isVisible) &&
          r.Properties(roomProperties, kMaxNameBytes) && r.StringList(lobbyProperties, kMaxNameBytes)))
        return false;
    token = uint64_t(t);
    uint32_t n;
    // Actor, name prefix, flag, property count.
    if (!r.Count(n, 13)) return false;
    // The minimum of 13 is 4 + 4 + 1 + 4 and follows PlayerInfo::Write. If a player fails to read,
    // the list already has its full size but is only partly filled.
    players.resize(n);
    for (auto& p : players) {
        if (!p.Read(r)) return false;
    }
    return Name(r, level) && r.F64(serverTime);
}

void OpFailedMsg::Write(WireWriter& w) const {
    w.U8(op);
    w.U8(uint8_t(cause));
    w.String(message);
}
bool OpFailedMsg::Read(WireReader& r) {
    uint8_t c;
    if (!(r.U8(op) && r.U8(c) && r.String(message, 256))) return false;
    // The range check comes before the cast, so a cause this build does not know fails the whole
    // message. Adding a cause therefore affects peers that still have the shorter enum.
    if (c >= uint8_t(NetFailure::Count)) return r.Fail();
    cause = NetFailure(c);
    return true;
}

void RedirectMsg::Write(WireWriter& w) const {
    w.U8(op);
    w.String(address);
    w.String(roomName);
    w.I32(code);
}
// The address has its own limit of 256 bytes instead of the name limit. Name and code are both
// always on the wire, so the one that is not in use must still be readable, as an empty string or
// zero.
bool RedirectMsg::Read(WireReader& r) {
    return r.U8(op) && r.String(address, 256) && Name(r, roomName) && NonNegative(r, code);
}

void PlayerLeftMsg::Write(WireWriter& w) const {
    w.I32(actor);
    w.Bool(inactive);
}
bool PlayerLeftMsg::Read(WireReader& r) {
    return NonNegative(r, actor) && r.Bool(inactive);
}

void MasterSwitchedMsg::Write(WireWriter& w) const {
    w.I32(master);
}
bool MasterSwitchedMsg::Read(WireReader& r) {
    return NonNegative(r, master);
}

void SetPropertiesMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.I32(targetActor);
    w.Properties(properties);
}
bool SetPropertiesMsg::Read(WireReader& r) {
    return Int(r, sender) && NonNegative(r, targetActor) && r.Properties(properties, kMaxNameBytes);
}

void RpcMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.F64(serverTime);
    w.I32(viewId);
    w.U8(uint8_t(target));
    w.I32(targetActor);
    w.String(method);
    w.Values(args);
}
bool RpcMsg::Read(WireReader& r) {
    uint8_t t;
    if (!(Int(r, sender) && r.F64(serverTime) && NonNegative(r, viewId) && r.U8(t) &&
          NonNegative(r, targetActor)))
        return false;
    // Refused before the cast, so code that switches on target never sees Count or a value beyond
    // it. The method name and arguments are not read in that case.
    if (t >= uint8_t(RpcTarget::Count)) return r.Fail();
    target = RpcTarget(t);
    return Name(r, method) && r.Values(args);
}

void InstantiateMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.F64(serverTime);
    w.I32(viewId);
    w.I32(owner);
    w.String(templateName);
    w.Vec3(position);
    w.Quat(rotation);
    w.U8(group);
    w.Bool(roomObject);
    w.Values(data);
}
// Checks only the form of the fields: a negative view id or owner is refused, but whether the id
// belongs to that owner's range is not examined here.
bool InstantiateMsg::Read(WireReader& r) {
    return Int(r, sender) && r.F64(serverTime) && NonNegative(r, viewId) && NonNegative(r, owner) &&
           Name(r, templateName) && r.Vec3(position) && r.Quat(rotation) && r.U8(group) &&
           r.Bool(roomObject) && r.Values(data);
}

void DestroyMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.I32(viewId);
}
bool DestroyMsg::Read(WireReader& r) {
    return Int(r, sender) && NonNegative(r, viewId);
}

void RemoveBufferedMsg::Write(WireWriter& w) const {
    w.I32(viewId);
}
bool RemoveBufferedMsg::Read(WireReader& r) {
    return NonNegative(r, viewId);
}

void StreamMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.I32(viewId);
    w.U32(sequence);
    w.Values(values);
}
bool StreamMsg::Read(WireReader& r) {
    return Int(r, sender) && NonNegative(r, viewId) && r.U32(sequence) && r.Values(values);
}

void LoadLevelMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.String(scene);
}
bool LoadLevelMsg::Read(WireReader& r) {
    return Int(r, sender) && Name(r, scene);
}

void PingMsg::Write(WireWriter& w) const {
    w.U32(id);
    w.F64(clientTime);
}
bool PingMsg::Read(WireReader& r) {
    return r.U32(id) && r.F64(clientTime);
}

void VoiceMsg::Write(WireWriter& w) const {
    w.I32(sender);
    w.U8(group);
    w.U32(sequence);
    w.Bytes(packet.data(), packet.size());
}

bool VoiceMsg::Read(WireReader& r) {
    // An empty packet returns false even though its bytes are well formed. Write does not check
    // the size, so a sender has to keep the packet between 1 and kMaxPacketBytes bytes for the
    // other side to accept it.
    return r.I32(sender) && r.U8(group) && r.U32(sequence) && r.Bytes(packet, kMaxPacketBytes) && !packet.empty();
}

}  // namespace plat
