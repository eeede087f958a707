/*
 * Carries messages over UDP by driving an ENet host, either as a server with many peers or as a
 * client with one. Listen and Connect build the host, and Poll then turns its events into handler
 * calls, so connections and incoming messages are reported there. A server knows its peers by
 * number, through a map and a copy of the number in ENet's peer; a client reports its one link as
 * 0. Server sends are also counted per peer, and the counts fall when ENet frees the packets.
 */
#include "platform/net/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <unordered_map>

namespace plat {

namespace {

constexpr uint32_t kGoodbye = 1;  // disconnect data of a deliberate close; a timeout carries 0
// A message is at most 32 KiB; a peer may not make the library hold more than this for it
// (the library's defaults are 32 MB each).
constexpr size_t kMaxPacketBytes = 64 * 1024;
constexpr size_t kMaxWaitingBytes = 256 * 1024;
// Longest time one Poll spends reading: a flood then waits for the next poll instead of
// starving the timers.
constexpr auto kPollBudget = std::chrono::milliseconds(4);

// What was sent to one peer and not yet freed by the library (delivered, acknowledged or
// dropped with the link). Outlives the link while packets still point at it.
struct SendQueue {
    size_t bytes = 0;
    int packets = 0;
    // Set by Forget when the link ends. From then on the last freed packet deletes the queue,
    // since the map no longer holds it.
    bool gone = false;
    // Points at queuedTotal in Impl, which must stay alive until the host has freed its packets.
    size_t* total = nullptr;
};

// ENet calls this when it destroys a packet that Send tagged, whether it was sent, acknowledged or
// discarded. It takes back exactly what Send added, as dataLength is the size given there.
void PacketFreed(ENetPacket* packet) {
    auto* q = static_cast<SendQueue*>(packet->userData);
    if (!q) return;
    q->bytes -= packet->dataLength;
    *q->total -= packet->dataLength;
    // While the link lives, an empty queue stays in the map for the next send; it is deleted here
    // just when Forget has already let go of it.
    if (--q->packets == 0 && q->gone) delete q;
}

bool Readable(ENetSocket socket, uint32_t timeoutMs) {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    // A timeout also returns 0, with the receive bit cleared, so both tests are needed. Nothing is
    // read from the socket.
    return enet_socket_wait(socket, &condition, timeoutMs) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE);
}

bool StartEnet() {
    static std::once_flag once;
    static bool ok = false;
    // Runs once per process, even with several threads; a failed start is remembered and not tried
    // again.
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

}  // namespace

struct EnetTransport::Impl {
    ENetHost* host = nullptr;
    bool server = false;
    ENetPeer* serverPeer = nullptr;  // client side
    // True from the connect event until the link ends; Send on a client does nothing before that.
    bool connected = false;
    bool closing = false;
    bool abandoned = false;
    NetPeerId nextId = 1;
    std::unordered_map<NetPeerId, ENetPeer*> peers;
    // Ids this server asked to close, so that the later disconnect event is reported as Closed.
    std::unordered_map<NetPeerId, bool> closedHere;
    std::unordered_map<NetPeerId, SendQueue*> queues;
    size_t queuedTotal = 0;

    // Ends the map's ownership of a queue. With packets still out, say 3, the queue lives on until
    // the third PacketFreed; with none, it is deleted here, as no callback would come to do it.
    void Forget(NetPeerId id) {
        auto it = queues.find(id);
        if (it == queues.end()) return;
        it->second->gone = true;
        if (it->second->packets == 0) delete it->second;
        queues.erase(it);
    }

    ENetPeer* Find(NetPeerId id) {
        // A client has one possible peer, so the id is ignored; the result is null once that link
        // has ended.
        if (!server) return serverPeer;
        auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }
    // The host must be destroyed before the queues are deleted, because destroying it runs
    // PacketFreed, which writes to the queues and to queuedTotal. Queues already forgotten are not
    // in the map and are deleted by that callback.
    ~Impl() {
        if (!host) return;
        for (auto& [id, p] : peers) enet_peer_disconnect_now(p, kGoodbye);
        if (serverPeer && connected) enet_peer_disconnect_now(serverPeer, kGoodbye);
        enet_host_flush(host);
        enet_host_destroy(host);
        // Destroying the host freed every packet; what is left has no packets.
        for (auto& [id, q] : queues) delete q;
    }
};

EnetTransport::EnetTransport(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EnetTransport::~EnetTransport() = default;

std::unique_ptr<EnetTransport> EnetTransport::Listen(const std::string& bindAddress, uint16_t port,
                                                     int maxPeers, std::string* error) {
    if (!StartEnet()) {
        if (error) *error = "the network library did not start";
        return nullptr;
    }
    ENetAddress addr{};
    // Accepts a numeric address and does no name lookup, unlike Connect.
    if (enet_address_set_host_ip(&addr, bindAddress.c_str()) != 0) {
        if (error) *error = "not an address: " + bindAddress;
        return nullptr;
    }
    addr.port = port;
    auto impl = std::make_unique<Impl>();
    impl->server = true;
    // Two channels, matching the reliable and unreliable ones used by Send; the zeros leave
    // bandwidth unlimited in both directions.
    impl->host = enet_host_create(&addr, size_t(maxPeers), 2, 0, 0);
    if (!impl->host) {
        if (error) *error = "cannot bind " + bindAddress + ":" + std::to_string(port);
        return nullptr;
    }
    impl->host->maximumPacketSize = kMaxPacketBytes;
    impl->host->maximumWaitingData = kMaxWaitingBytes;
    return std::unique_ptr<EnetTransport>(new EnetTransport(std::move(impl)));
}

std::unique_ptr<EnetTransport> EnetTransport::Connect(const std::string& hostPort, std::string* error) {
    if (!StartEnet()) {
        if (error) *error = "the network library did not start";
        return nullptr;
    }
    // Splits at the last colon: "localhost:7777" gives host "localhost" and port 7777.
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        if (error) *error = "expected host:port, got " + hostPort;
        return nullptr;
    }
    std::string host = hostPort.substr(0, colon);
    int port = 0;
    try {
        port = std::stoi(hostPort.substr(colon + 1));
    } catch (...) {
        // stoi throws on text that is not a number or does not fit an int; -1 then fails the range
        // test below, so a bad port and an unknown host end in the same error.
        port = -1;
    }
    ENetAddress addr{};
    if (port <= 0 || port > 65535 || enet_address_set_host(&addr, host.c_str()) != 0) {
        if (error) *error = "cannot resolve " + hostPort;
        return nullptr;
    }
    addr.port = uint16_t(port);
    auto impl = std::make_unique<Impl>();
    impl->host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!impl->host) {
        if (error) *error = "cannot open a socket";
        return nullptr;
    }
    impl->serverPeer = enet_host_connect(impl->host, &addr, 2, 0);
    if (!impl->serverPeer) {
        if (error) *error = "cannot connect to " + hostPort;
        // Returning destroys impl, whose destructor also destroys the host just created.
        return nullptr;
    }
    // Sends the connection request now instead of at the first Poll.
    enet_host_flush(impl->host);
    return std::unique_ptr<EnetTransport>(new EnetTransport(std::move(impl)));
}

uint16_t EnetTransport::port() const {
    // After Listen with port 0 this is the port the system chose, because ENet reads the bound
    // address back. It is 0 once Abandon has destroyed the host.
    return impl_->host ? impl_->host->address.port : 0;
}

void EnetTransport::Send(NetPeerId id, const uint8_t* data, size_t size, NetChannel channel) {
    ENetPeer* peer = impl_->Find(id);
    // Messages to an unknown peer, or from a client not yet connected, are dropped silently.
    if (!peer || (!impl_->server && !impl_->connected)) return;
    bool reliable = channel == NetChannel::Reliable;
    // ENet copies the bytes, so the caller may reuse its buffer as soon as Send returns.
    ENetPacket* packet = enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    if (impl_->server) {
        SendQueue*& q = impl_->queues[id];
        // The map entry is a reference, so this stores the new queue in it. Find has already
        // accepted the id, so unknown peers get no queue.
        if (!q) q = new SendQueue{0, 0, false, &impl_->queuedTotal};
        q->bytes += size;
        ++q->packets;
        impl_->queuedTotal += size;
        packet->userData = q;
        packet->freeCallback = PacketFreed;
    }
    // ENet does not take a packet it refuses, so it is destroyed here. On a server that runs
    // PacketFreed and undoes the counts added above, which is why the callback is set before
    // sending.
    if (enet_peer_send(peer, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

size_t EnetTransport::QueuedBytes(NetPeerId id) const {
    auto it = impl_->queues.find(id);
    // Clients create no queues, so this is 0 for them.
    return it == impl_->queues.end() ? 0 : it->second->bytes;
}

size_t EnetTransport::QueuedBytesTotal() const {
    return impl_->queuedTotal;
}

std::string EnetTransport::PeerAddress(NetPeerId id) const {
    ENetPeer* peer = impl_->Find(id);
    if (!peer) return {};
    char text[64] = {};
    if (enet_address_get_host_ip(&peer->address, text, sizeof text) != 0) return {};
    return text;
}

bool EnetTransport::Wait(int timeoutMs) {
    if (!impl_->host) return false;
    // The clamp matters because the cast is unsigned: -1 would become 4294967295 ms, about 49
    // days.
    return Readable(impl_->host->socket, uint32_t(std::max(0, timeoutMs)));
}

void EnetTransport::Disconnect(NetPeerId id) {
    ENetPeer* peer = impl_->Find(id);
    if (!peer) return;
    if (impl_->server) {
        impl_->closedHere[id] = true;
    } else {
        impl_->closing = true;
    }
    // Lets messages already queued for the peer go out before the disconnect. The peer stays in
    // the map until its event arrives in Poll.
    enet_peer_disconnect_later(peer, kGoodbye);
}

void EnetTransport::Drop(NetPeerId id) {
    if (!impl_->server) return Disconnect(id);
    ENetPeer* peer = impl_->Find(id);
    if (!peer) return;
    // The library resets the peer now: no goodbye to resend, no event later.
    enet_peer_disconnect_now(peer, kGoodbye);
    // No disconnect event will clean up after this, so all three maps are cleared here, and the
    // handler is not told.
    impl_->peers.erase(id);
    impl_->closedHere.erase(id);
    impl_->Forget(id);
}

void EnetTransport::SetTimeout(uint32_t minimumMs, uint32_t maximumMs) {
    // The 0 keeps ENet's default for its retry-based limit. Without a server peer, as on a server
    // or after the link has ended, the call does nothing.
    if (impl_->serverPeer) enet_peer_timeout(impl_->serverPeer, 0, minimumMs, maximumMs);
}

void EnetTransport::Flush() {
    if (impl_->host) enet_host_flush(impl_->host);
}

void EnetTransport::Abandon() {
    Impl& im = *impl_;
    if (!im.host || im.server) return;
    // Destroying the host sends nothing to the other side. `connected` is left as it is, so the
    // next Poll can tell whether there is a loss to report.
    enet_host_destroy(im.host);
    im.host = nullptr;
    im.serverPeer = nullptr;
    im.abandoned = true;
}

void EnetTransport::Poll(NetTransportHandler& handler) {
    Impl& im = *impl_;
    if (im.abandoned) {
        im.abandoned = false;
        if (im.connected) {
            im.connected = false;
            handler.OnDisconnected(0, NetDisconnectCause::Timeout);
        }
        return;
    }
    ENetEvent ev;
    auto deadline = std::chrono::steady_clock::now() + kPollBudget;
    // The host is tested on each pass because a handler may call Abandon, which destroys it.
    while (im.host) {
        int got = enet_host_service(im.host, &ev, 0);
        if (got < 0) break;
        if (got == 0) {
            // The library stops reading at an empty datagram as if the socket were drained: read
            // on while it is not, so a flood of them cannot hold up real traffic.
            if (!Readable(im.host->socket, 0) || std::chrono::steady_clock::now() >= deadline) break;
            continue;
        }
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                if (im.server) {
                    // A peer that goes quiet is dropped within a few seconds.
                    enet_peer_timeout(ev.peer, 0, 2000, 5000);
                    NetPeerId id = im.nextId++;
                    // The id travels in the peer's user pointer, so later events can be matched to
                    // it. ENet reuses peer slots, so the pointer to the peer would not identify a
                    // connection; ids count up from 1.
                    ev.peer->data = reinterpret_cast<void*>(uintptr_t(id));
                    im.peers[id] = ev.peer;
                    handler.OnConnected(id);
                } else {
                    im.connected = true;
                    handler.OnConnected(0);
                }
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                NetPeerId id = im.server ? NetPeerId(reinterpret_cast<uintptr_t>(ev.peer->data)) : 0;
                NetChannel ch = ev.channelID == 0 ? NetChannel::Reliable : NetChannel::Unreliable;
                if (!im.server || im.peers.count(id))
                    handler.OnReceived(id, ev.packet->data, ev.packet->dataLength, ch);
                // Destroyed even when the message was not passed on. The handler's data pointer is
                // valid just during the call, so it must copy what it keeps.
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                NetDisconnectCause cause =
                    ev.data == kGoodbye ? NetDisconnectCause::ClosedByPeer : NetDisconnectCause::Timeout;
                if (im.server) {
                    NetPeerId id = NetPeerId(reinterpret_cast<uintptr_t>(ev.peer->data));
                    // Erased before the handler runs, so a Send to this id from OnDisconnected
                    // finds no peer. An id that is not in the map gets no report.
                    if (!im.peers.erase(id)) break;
                    im.Forget(id);
                    // A close asked for on this side overrides the cause taken from the event
                    // data.
                    if (im.closedHere.erase(id)) cause = NetDisconnectCause::Closed;
                    handler.OnDisconnected(id, cause);
                } else {
                    // The order of the tests decides the cause: our own close comes first, then a
                    // link that never connected, and otherwise the cause from the event data
                    // stands.
                    if (im.closing) {
                        cause = NetDisconnectCause::Closed;
                    } else if (!im.connected) {
                        cause = NetDisconnectCause::ConnectFailed;
                    }
                    im.connected = false;
                    im.serverPeer = nullptr;
                    handler.OnDisconnected(0, cause);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        // Tested after the event is handled, so a poll makes progress even when one handler call
        // uses up the whole budget.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
}

}  // namespace plat
