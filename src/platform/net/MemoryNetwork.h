#pragma once
// Server and clients in one process, for headless tests: a scripted clock, latency, loss and
// reordering of unreliable messages, and abrupt drops. Nothing moves until Advance is called.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Rng.h"
#include "platform/net/NetTransport.h"

namespace plat {

class MemoryTransport;

class MemoryNetwork {
public:
    struct Conditions {
        double latency = 0.005;  // one way, seconds
        double jitter = 0;       // extra random delay of unreliable messages: reorders them
        float loss = 0;          // share of unreliable messages lost
    };

    explicit MemoryNetwork(uint64_t seed = 1) : rng_(seed) {}
    ~MemoryNetwork();
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    // The server's end; one per network.
    std::unique_ptr<NetTransport> Listen();
    // A new client's end, connecting now; its peer id on the server is returned by peerOf.
    std::unique_ptr<MemoryTransport> Connect();
    std::unique_ptr<NetTransport> ConnectTransport();

    // For every link, those open now and those to come.
    void SetConditions(Conditions c);
    void SetConditions(const NetTransport* client, Conditions c);
    // The client's link breaks without a goodbye: the server sees a timeout after `noticeAfter`,
    // the client after `clientNoticeAfter` (when negative, the same delay).
    void Sever(const NetTransport* client, double noticeAfter = 0, double clientNoticeAfter = -1);

    void Advance(double seconds) { now_ += seconds; }
    double now() const { return now_; }
    NetPeerId peerOf(const NetTransport* client) const;
    // Bytes sent to a client and not yet delivered, for one link and for all.
    size_t queuedToClient(NetPeerId link) const;
    size_t queuedToClients() const { return queuedToClients_; }

    // --- used by the endpoints ---
    void Send(bool fromServer, NetPeerId link, const uint8_t* data, size_t size, NetChannel ch);
    void Close(bool fromServer, NetPeerId link);
    void Deliver(bool toServer, NetPeerId onlyLink, NetTransportHandler& h);
    void Detach(bool server, NetPeerId link);

private:
    enum class Kind : uint8_t { Connect, Disconnect, Data };
    struct Packet {
        double due;
        uint64_t order;
        NetPeerId link;
        Kind kind;
        NetDisconnectCause cause;
        NetChannel channel;
        std::vector<uint8_t> data;
    };
    struct Link {
        const NetTransport* client = nullptr;
        bool alive = true;
        bool serverGone = false, clientGone = false;
        Conditions cond;
        double lastReliable[2] = {0, 0};  // to server, to client
        std::vector<Packet> queue[2];     // to server, to client
        size_t queuedToClient = 0;        // bytes in queue[1]
    };
    void ClearQueue(Link& l, int dir);
    void Push(Link& l, NetPeerId id, bool toServer, Kind kind, NetDisconnectCause cause, NetChannel ch,
              const uint8_t* data, size_t size, double delay);
    Link* Find(NetPeerId id);

    std::vector<Link> links_;  // link id - 1
    std::vector<std::vector<uint8_t>> spare_;
    std::vector<Packet> staged_, spareBatch_;
    bool listening_ = false;
    Conditions defaults_;
    double now_ = 0;
    uint64_t order_ = 0;
    size_t queuedToClients_ = 0;
    Rng rng_;
};

}  // namespace plat
