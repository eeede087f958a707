#pragma once
// The messages of the room service. Each reads and writes its own payload; Read refuses a
// payload that is short, long, out of range or of the wrong types. Fields named `sender` and
// `serverTime` are filled by the server: whatever a client puts there is overwritten.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/NetValue.h"
#include "platform/net/RejoinToken.h"
#include "platform/net/WireReader.h"
#include "platform/net/WireWriter.h"

namespace plat {

// Longest room name, nickname, key, method or template name.
constexpr size_t kMaxNameBytes = 64;

enum class RpcTarget : uint8_t { All, Others, MasterClient, AllBuffered, AllViaServer, Player, Count };

// Why the server turned a request down.
enum class NetFailure : uint8_t {
    None,
    GameFull,
    GameClosed,
    GameDoesNotExist,
    GameIdAlreadyExists,
    NoMatchFound,
    NotInLobby,
    AlreadyInRoom,
    RejoinRefused,
    InvalidOperation,
    Count
};
const char* NetFailureName(NetFailure f);

// Listed room properties in the order the creator named them.
using OrderedProperties = std::vector<std::pair<std::string, PropertyValue>>;

struct HelloMsg {
    std::string appVersion, region, nickName;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct WelcomeMsg {
    double serverTime = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct RoomOptions {
    int maxPlayers = 0;  // 0: no limit beyond the server's
    int playerTtlMs = 0;
    int emptyRoomTtlMs = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable customProperties;
    std::vector<std::string> lobbyProperties;
    // Non-empty: the server gives the room a six-digit code no other room of its version and
    // region has, and stores it (an int) under this key, which only the server writes. Last on
    // the wire and optional there, so a create of the older form still reads.
    std::string codeProperty;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct CreateRoomMsg {
    std::string name;  // empty: the server picks one
    RoomOptions options;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct JoinRoomMsg {
    std::string name;
    // The short token of the first wire form: always refused now (see RejoinMsg).
    bool rejoin = false;
    int actor = 0;
    uint64_t token = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

// Takes back a member's place (inactive, or still linked over a link that is about to time
// out); the token proves it is that member.
struct RejoinMsg {
    std::string name;
    int actor = 0;
    RejoinToken token;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

// The server's answer to a join or rejoin, after JoinedRoom.
struct RejoinTokenMsg {
    std::string roomName;
    int actor = 0;
    RejoinToken token;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

// Joins the room with that code, hidden (not visible) or not.
struct JoinByCodeMsg {
    int code = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct JoinRandomMsg {
    PropertyTable filter;  // listed properties that must all be equal
    int maxPlayers = 0;    // 0: any
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool isOpen = true;
    OrderedProperties listed;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct RoomListMsg {
    std::vector<RoomInfo> rooms;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

// A room list in parts: `index` of `count`, each part holding some rooms in list order.
struct RoomListPartMsg {
    uint16_t index = 0;
    uint16_t count = 1;
    std::vector<RoomInfo> rooms;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct PlayerInfo {
    int actor = 0;
    std::string nickName;
    bool inactive = false;
    PropertyTable properties;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct JoinedRoomMsg {
    std::string roomName;
    int actor = 0;
    int master = 0;
    uint64_t token = 0;  // unused (0): the token follows in RejoinTokenMsg
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable roomProperties;
    std::vector<std::string> lobbyProperties;
    std::vector<PlayerInfo> players;
    std::string level;  // the scene the master loaded, empty when none yet
    double serverTime = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct OpFailedMsg {
    uint8_t op = 0;
    NetFailure cause = NetFailure::None;
    std::string message;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct PlayerEnteredMsg {
    PlayerInfo player;
    void Write(WireWriter& w) const { player.Write(w); }
    bool Read(WireReader& r) { return player.Read(r); }
};

struct PlayerLeftMsg {
    int actor = 0;
    bool inactive = false;  // dropped, may come back within the player time to live
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct MasterSwitchedMsg {
    int master = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct SetPropertiesMsg {
    int sender = 0;
    int targetActor = 0;  // 0: the room
    PropertyTable properties;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct RpcMsg {
    int sender = 0;
    double serverTime = 0;
    int viewId = 0;
    RpcTarget target = RpcTarget::All;
    int targetActor = 0;  // for RpcTarget::Player
    std::string method;
    NetArray args;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct InstantiateMsg {
    int sender = 0;
    double serverTime = 0;
    int viewId = 0;
    int owner = 0;  // filled by the server: the sender, or 0 for a room object
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    uint8_t group = 0;
    bool roomObject = false;
    NetArray data;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct DestroyMsg {
    int sender = 0;
    int viewId = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct RemoveBufferedMsg {
    int viewId = 0;  // 0: every buffered call the sender made
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct StreamMsg {
    int sender = 0;
    int viewId = 0;
    uint32_t sequence = 0;
    NetArray values;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

// One voice packet. From a client, `group` 0 asks for everyone and any other value for the
// sender's own team; the server puts in the team it finds on the sender (its group property),
// whatever the client named.
struct VoiceMsg {
    static constexpr size_t kMaxPacketBytes = 1500;
    int sender = 0;
    uint8_t group = 0;
    uint32_t sequence = 0;
    NetBytes packet;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct LoadLevelMsg {
    int sender = 0;
    std::string scene;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct PingMsg {
    uint32_t id = 0;
    double clientTime = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

// The answer to a join whose room another server of the shared lobby holds: the client connects
// to `address` and asks again there, by code when `code` is set (a hidden room), else by name.
// `op` is the join it answers, whose failure the client reports should the move not work out.
struct RedirectMsg {
    uint8_t op = 0;
    std::string address;
    std::string roomName;
    int code = 0;
    void Write(WireWriter& w) const;
    bool Read(WireReader& r);
};

struct EmptyMsg {
    void Write(WireWriter&) const {}
    bool Read(WireReader& r) { return r.ok(); }
};

// A whole payload: the message and nothing after it.
template <class M>
bool ReadWhole(WireReader& r, M& m) {
    return m.Read(r) && r.AtEnd();
}

}  // namespace plat
