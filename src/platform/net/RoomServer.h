#pragma once
// The room service without sockets: lobbies, rooms, members, properties, relay of remote calls,
// networked objects and state streams. It sees only datagrams from a transport and trusts none
// of them: every message is decoded with checks, stamped with its sender's actor number, and
// refused (logged and counted) when the sender may not do what it asks.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Rng.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"
#include "platform/net/NetTransport.h"
#include "platform/net/RejoinToken.h"
#include "platform/net/SharedLobby.h"

namespace plat {

enum class NetRefusal : uint8_t {
    Malformed,
    Oversized,
    BadVersion,
    NotInRoom,
    NotMaster,          // a master-only operation from another member
    NotOwner,           // a stream or destroy for a view the sender does not own
    ForeignProperties,  // a property write on another member
    BadView,            // a view id outside the sender's range, taken, or unknown
    BadTarget,          // a call to a member who is not there
    Limit,              // too many objects, buffered calls, properties or rooms
    OverBudget,         // past the memory budget of the room, the member or the server
    BadRejoin,          // a rejoin with a wrong token, for a missing member, or too many tries
    BadRoomCode,        // a join by a room code no room has, or too many of them
    Count
};
const char* NetRefusalName(NetRefusal r);

class RoomServer : public NetTransportHandler {
public:
    // View ids: actor n owns n * kViewsPerActor + 1 ..; ids below kViewsPerActor belong to the
    // room (scene views from kSceneViewMin, room objects from kRoomObjectMin) and the master.
    static constexpr int kViewsPerActor = 100000;
    static constexpr int kRoomObjectMin = 10000;
    // Past this actor number a member's view ids would not fit; numbers then start again from
    // 1, skipping those in use, so joining and leaving can never use a room up.
    static constexpr int kMaxActor = 20000;

    struct Limits {
        std::vector<std::string> regions{"eu", "us", "asia", "au", "jp"};
        int maxPeers = 512;
        int maxRooms = 256;
        int maxPlayersPerRoom = 16;
        int maxObjectsPerRoom = 2048;
        int maxBufferedPerRoom = 4096;
        int maxPropertiesPerTable = 256;
        // Encoded sizes of one property (key and value) and of a whole table (the room's or a
        // member's); a table always fits in one message.
        size_t maxPropertyBytes = 4 * 1024;
        size_t maxTableBytes = 16 * 1024;
        int maxLobbyProperties = 32;
        size_t maxMessageBytes = NetFrame::kMaxMessageBytes;
        // Malformed or oversized messages a peer may send before it is disconnected.
        int garbageLimit = 16;
        // Other refusals: each adds one, `refusalDecay` a second go away; at the limit the peer
        // is disconnected.
        int refusalLimit = 32;
        double refusalDecay = 2;
        // Refusals and other lines a peer causes, logged per second at most; the rest are counted.
        int logLinesPerSecond = 50;
        int maxTtlMs = 5 * 60 * 1000;
        // Memory: what a room buffers for late joiners (objects and buffered calls), what one
        // member may have of that, and the sum over all rooms.
        size_t maxRoomBufferBytes = 512 * 1024;
        size_t maxMemberBufferBytes = 256 * 1024;
        size_t maxBufferBytes = 64 * 1024 * 1024;
        // Sent to a peer and not yet delivered; a peer past it cannot keep up and is dropped.
        size_t maxQueuedBytesPerPeer = 1024 * 1024;
        size_t maxQueuedBytes = 128 * 1024 * 1024;
        // A lobby peer gets a fresh room list at most this often (one list pending per peer).
        double roomListInterval = 0.25;
        // Rooms that one peer, and one address, created and that still exist.
        int maxRoomsPerPeer = 3;
        int maxRoomsPerAddress = 64;
        // A link that has not said hello by then is closed.
        double helloDeadline = 5;
        // Failed rejoins: a peer is disconnected at `rejoinFailuresPerPeer`; a seat, and an
        // address, refuse rejoins for the rest of `rejoinWindow` once they saw that many fail.
        int rejoinFailuresPerPeer = 3;
        int rejoinFailuresPerSeat = 16;
        int rejoinFailuresPerAddress = 32;
        double rejoinWindow = 5;
        // Joins by a code no room has: past these a peer, and an address, are refused every
        // join by code for the rest of `roomCodeWindow`, the right code included, so the
        // 900,000 codes cannot be tried to find a hidden room.
        int roomCodeMissesPerPeer = 5;
        int roomCodeMissesPerAddress = 20;
        double roomCodeWindow = 60;
        // Voice: the member property (an int) that names the team a member talks to and hears;
        // packets a member may send a second, and in one burst, before the rest are dropped.
        std::string voiceTeamProperty = "team";
        double voicePacketsPerSecond = 100;
        double voiceBurst = 25;
    };

    explicit RoomServer(NetTransport& transport) : RoomServer(transport, Limits{}) {}
    RoomServer(NetTransport& transport, Limits limits, uint64_t seed = 0x5eed);
    ~RoomServer() override;

    // Shares the lobby with other servers: this server's rooms are published there, the lobby
    // lists theirs too, names and codes are claimed there, and a join for a room of another
    // server sends the client there. Null: alone. Set before the first update.
    void SetSharedLobby(SharedLobby* lobby) { shared_ = lobby; }
    // Clients sent to another server for their room.
    int redirects() const { return redirects_; }

    // Polls the transport and runs the timers; `now` in seconds, never going back.
    void Update(double now);
    double now() const { return now_; }
    const Limits& limits() const { return limits_; }

    int refusals(NetRefusal r) const { return refusals_[size_t(r)]; }
    int totalRefusals() const;
    // Lines about peers that the log budget held back, and sends dropped for a full queue.
    int suppressedLogLines() const { return suppressedTotal_; }
    int droppedSends() const { return droppedSends_; }
    // Voice packets relayed (once per packet, whatever the number of listeners), and dropped:
    // to a team by a member without one, or past the sender's rate.
    long long voiceRelayed() const { return voiceRelayed_; }
    long long voiceDropped() const { return voiceDropped_; }
    // What all rooms buffer for late joiners.
    size_t bufferedBytes() const { return bufferBytes_; }
    int peerCount() const { return int(peers_.size()); }
    int roomCount() const { return int(rooms_.size()); }
    // Members of a room (active and inactive); -1 when there is no such room.
    int memberCount(const std::string& appVersion, const std::string& region, const std::string& room) const;
    size_t bufferedCount(const std::string& appVersion, const std::string& region,
                         const std::string& room) const;

    void OnConnected(NetPeerId peer) override;
    void OnDisconnected(NetPeerId peer, NetDisconnectCause cause) override;
    void OnReceived(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) override;

private:
    struct Room;
    struct Member {
        int actor = 0;
        std::string nickName;
        PropertyTable properties;
        NetPeerId peer = 0;  // 0 while inactive
        double inactiveSince = 0;
        RejoinToken token;
        int rejoinFailures = 0;
        double rejoinWindowStart = 0;
    };
    struct Object {
        int owner = 0;  // 0: the room's, controlled by the master
        int creator = 0;
    };
    struct Buffered {
        NetOp op;
        int sender;
        int viewId;
        std::vector<uint8_t> frame;
        int account;  // whose budget it counts against: the owner, 0 for the room's objects
    };
    struct Room {
        std::string key;  // version and region: rooms of other keys never meet
        std::string name;
        RoomOptions options;
        std::map<int, Member> members;
        int nextActor = 1;
        int master = 0;
        std::string level;
        std::vector<Buffered> buffer;
        size_t bufferBytes = 0;
        std::map<int, size_t> bufferBytesOf;  // by account
        std::map<int, Object> objects;
        double emptySince = -1;
        double created = 0;
        int code = 0;  // 0: none
        NetPeerId creatorPeer = 0;
        std::string creatorAddress;
    };
    struct Peer {
        bool hello = false;
        std::string key, region, nickName;
        bool inLobby = false;
        Room* room = nullptr;
        int actor = 0;
        int garbage = 0;
        std::string address;
        double connectedAt = 0;
        double strikes = 0, strikesAt = 0;
        int rejoinFailures = 0;
        int codeMisses = 0;
        double codeWindowStart = 0;
        bool listPending = false;
        double nextListAt = 0;
        bool overloaded = false;  // its queue passed the budget: dropped at the end of the update
        double voiceTokens = -1;  // -1: full, not yet used
        double voiceAt = 0;
    };
    struct AddressRecord {
        int rejoinFailures = 0;
        double windowStart = 0;
    };
    struct CodeMisses {
        int misses = 0;  // joins by a code no room had
        double windowStart = 0;
    };

    static constexpr double kTimerInterval = 0.005;
    // Hello deadlines, times to live, pending room lists.
    void RunTimers();
    void Handle(NetPeerId id, Peer& p, NetOp op, WireReader& r);
    void OnHello(NetPeerId id, Peer& p, WireReader& r);
    void OnCreate(NetPeerId id, Peer& p, WireReader& r);
    void OnJoin(NetPeerId id, Peer& p, WireReader& r);
    void OnJoinRandom(NetPeerId id, Peer& p, WireReader& r);
    void OnJoinByCode(NetPeerId id, Peer& p, WireReader& r);
    int UniqueRoomCode(const std::string& key, const std::string& name);
    void OnRejoin(NetPeerId id, Peer& p, WireReader& r);
    void RejoinFailed(NetPeerId id, Peer& p, Member* seat, const std::string& why);
    void OnSetProperties(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnRpc(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnInstantiate(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnDestroy(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnDestroyAll(NetPeerId id, Peer& p, Room& room);
    void OnRemoveBuffered(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnStream(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnLoadLevel(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnVoice(NetPeerId id, Peer& p, Room& room, WireReader& r);
    // The team a member talks to and hears now (0: none).
    int VoiceTeam(const Member& m) const;

    void EnterRoom(NetPeerId id, Peer& p, Room& room, Member& m, bool rejoin);
    // A new member's seat under a free actor number.
    Member& Seat(Room& room);
    bool BufferFits(NetPeerId id, const Peer& p, const Room& room, int account, size_t bytes);
    void AddBuffered(Room& room, Buffered b);
    template <class Pred>
    void EraseBuffered(Room& room, Pred pred);
    // Encoded size of a table, or of one property.
    size_t TableBytes(const PropertyTable& table);
    bool TableFits(const PropertyTable& table, std::string* why);
    // The member goes for good: its objects and buffered calls with it.
    void RemoveMember(Room& room, int actor);
    void Deactivate(Room& room, Member& m);
    void PickMaster(Room& room);
    void DestroyObject(Room& room, int viewId, int sender);
    void DeleteRoom(Room* room);
    Room* FindRoom(const std::string& key, const std::string& name) const;
    // The member may act for the room's objects and scene views.
    bool ControlsView(const Room& room, int actor, int viewId) const;

    void Refuse(NetPeerId id, const Peer& p, NetRefusal why, const std::string& detail);
    // Logs a line a peer caused, within the log budget.
    void Note(bool warning, const std::string& line);
    void CloseLink(NetPeerId id, const char* why);
    void Fail(NetPeerId id, NetOp op, NetFailure cause, const std::string& message);
    template <class M>
    void SendTo(NetPeerId id, NetOp op, const M& m, NetChannel ch = NetChannel::Reliable);
    template <class M>
    const std::vector<uint8_t>& Build(NetOp op, const M& m);
    void SendFrame(NetPeerId id, const std::vector<uint8_t>& frame, NetChannel ch = NetChannel::Reliable);
    // To every active member but `except` (0: everyone).
    void Broadcast(const Room& room, const std::vector<uint8_t>& frame, int except,
                   NetChannel ch = NetChannel::Reliable);
    void SendRoomList(NetPeerId id, Peer& p);
    void RoomListChanged(const std::string& key);
    std::string UniqueRoomName(const std::string& key);
    // Publishes the rooms of the keys that changed and hears of other servers' changes.
    void ShareRooms();
    void Redirect(NetPeerId id, NetOp op, const SharedRoom& room, int code);
    std::string Who(NetPeerId id, const Peer& p) const;

    NetTransport& transport_;
    Limits limits_;
    Rng rng_;
    double now_ = 0;
    double nextTimers_ = 0;
    std::unordered_map<NetPeerId, Peer> peers_;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::unordered_map<std::string, AddressRecord> addresses_;
    std::unordered_map<std::string, CodeMisses> codeMisses_;  // by address
    std::array<int, size_t(NetRefusal::Count)> refusals_{};
    std::vector<uint8_t> out_, scratch_;
    std::vector<NetPeerId> overloaded_;
    size_t bufferBytes_ = 0;
    int droppedSends_ = 0;
    double logWindowStart_ = 0;
    int logLines_ = 0, suppressed_ = 0, suppressedTotal_ = 0;
    uint64_t roomCounter_ = 0;
    // Reused for the messages relayed every frame, so relaying allocates nothing once warm.
    RpcMsg rpc_;
    StreamMsg stream_;
    VoiceMsg voice_;
    long long voiceRelayed_ = 0, voiceDropped_ = 0;
    SharedLobby* shared_ = nullptr;
    std::vector<std::string> sharedDirty_;  // keys whose rooms changed since the last publish
    int redirects_ = 0;
};

}  // namespace plat
