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
    Limit,              // too many objects or buffered calls
    Count
};
const char* NetRefusalName(NetRefusal r);

class RoomServer : public NetTransportHandler {
public:
    // View ids: actor n owns n * kViewsPerActor + 1 ..; ids below kViewsPerActor belong to the
    // room (scene views from kSceneViewMin, room objects from kRoomObjectMin) and the master.
    static constexpr int kViewsPerActor = 100000;
    static constexpr int kRoomObjectMin = 10000;
    // Actor numbers are never reused in a room; past this one its view ids would not fit.
    static constexpr int kMaxActor = 20000;

    struct Limits {
        std::vector<std::string> regions{"eu", "us", "asia", "au", "jp"};
        int maxPeers = 512;
        int maxRooms = 256;
        int maxPlayersPerRoom = 16;
        int maxObjectsPerRoom = 2048;
        int maxBufferedPerRoom = 4096;
        int maxPropertiesPerTable = 256;
        size_t maxMessageBytes = NetFrame::kMaxMessageBytes;
        // Malformed or oversized messages a peer may send before it is disconnected.
        int garbageLimit = 16;
        int maxTtlMs = 5 * 60 * 1000;
    };

    explicit RoomServer(NetTransport& transport) : RoomServer(transport, Limits{}) {}
    RoomServer(NetTransport& transport, Limits limits, uint64_t seed = 0x5eed);
    ~RoomServer() override;

    // Polls the transport and runs the timers; `now` in seconds, never going back.
    void Update(double now);
    double now() const { return now_; }

    int refusals(NetRefusal r) const { return refusals_[size_t(r)]; }
    int totalRefusals() const;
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
        uint64_t token = 0;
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
        std::map<int, Object> objects;
        double emptySince = -1;
        double created = 0;
    };
    struct Peer {
        bool hello = false;
        std::string key, region, nickName;
        bool inLobby = false;
        Room* room = nullptr;
        int actor = 0;
        int garbage = 0;
    };

    void Handle(NetPeerId id, Peer& p, NetOp op, WireReader& r);
    void OnHello(NetPeerId id, Peer& p, WireReader& r);
    void OnCreate(NetPeerId id, Peer& p, WireReader& r);
    void OnJoin(NetPeerId id, Peer& p, WireReader& r);
    void OnJoinRandom(NetPeerId id, Peer& p, WireReader& r);
    void OnSetProperties(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnRpc(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnInstantiate(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnDestroy(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnDestroyAll(NetPeerId id, Peer& p, Room& room);
    void OnRemoveBuffered(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnStream(NetPeerId id, Peer& p, Room& room, WireReader& r);
    void OnLoadLevel(NetPeerId id, Peer& p, Room& room, WireReader& r);

    void EnterRoom(NetPeerId id, Peer& p, Room& room, Member& m, bool rejoin);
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
    void Fail(NetPeerId id, NetOp op, NetFailure cause, const std::string& message);
    template <class M>
    void SendTo(NetPeerId id, NetOp op, const M& m, NetChannel ch = NetChannel::Reliable);
    template <class M>
    const std::vector<uint8_t>& Build(NetOp op, const M& m);
    void SendFrame(NetPeerId id, const std::vector<uint8_t>& frame, NetChannel ch = NetChannel::Reliable);
    // To every active member but `except` (0: everyone).
    void Broadcast(const Room& room, const std::vector<uint8_t>& frame, int except,
                   NetChannel ch = NetChannel::Reliable);
    void SendRoomList(NetPeerId id, const Peer& p);
    void RoomListChanged(const std::string& key);
    std::string UniqueRoomName(const std::string& key);
    std::string Who(NetPeerId id, const Peer& p) const;

    NetTransport& transport_;
    Limits limits_;
    Rng rng_;
    double now_ = 0;
    std::unordered_map<NetPeerId, Peer> peers_;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::vector<std::string> dirtyLobbies_;
    std::array<int, size_t(NetRefusal::Count)> refusals_{};
    std::vector<uint8_t> out_;
    uint64_t roomCounter_ = 0;
    // Reused for the messages relayed every frame, so relaying allocates nothing once warm.
    RpcMsg rpc_;
    StreamMsg stream_;
};

}  // namespace plat
