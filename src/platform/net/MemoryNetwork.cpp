/*
 * Simulates a network by putting each message and link event in a queue, per link and direction,
 * with a due time on a scripted clock. Connecting, sending, closing and severing all go through
 * Push; Deliver hands an endpoint what has fallen due when it polls, so the clock must be advanced
 * between the two. Links are never removed, which keeps an id equal to its index plus one. The
 * network must outlive its transports, since their destructors call back into it.
 */
#include "platform/net/MemoryNetwork.h"

#include <algorithm>

#include "platform/net/MemoryTransport.h"

namespace plat {

namespace {
constexpr int kToServer = 0, kToClient = 1;
}

MemoryNetwork::~MemoryNetwork() = default;

std::unique_ptr<NetTransport> MemoryNetwork::Listen() {
    listening_ = true;
    return std::make_unique<MemoryTransport>(*this, true, 0);
}

std::unique_ptr<MemoryTransport> MemoryNetwork::Connect() {
    links_.emplace_back();
    // Taken after the link is added, so the first id is 1 and 0 can mean no link.
    auto id = NetPeerId(links_.size());
    auto t = std::make_unique<MemoryTransport>(*this, false, id);
    Link& l = links_.back();
    l.client = t.get();
    l.cond = defaults_;
    if (!listening_) {
        l.alive = false;
        // A refusal takes a round trip to be noticed: the request goes out and the answer comes
        // back. The link starts dead, so sends on it are ignored.
        Push(l, id, false, Kind::Disconnect, NetDisconnectCause::ConnectFailed, NetChannel::Reliable, nullptr,
             0, l.cond.latency * 2);
        return t;
    }
    // The server hears of the client after one latency and the client of its acceptance after two:
    // 5 ms and 10 ms with the default conditions.
    Push(l, id, true, Kind::Connect, NetDisconnectCause::None, NetChannel::Reliable, nullptr, 0,
         l.cond.latency);
    Push(l, id, false, Kind::Connect, NetDisconnectCause::None, NetChannel::Reliable, nullptr, 0,
         l.cond.latency * 2);
    return t;
}

std::unique_ptr<NetTransport> MemoryNetwork::ConnectTransport() {
    return Connect();
}

MemoryNetwork::Link* MemoryNetwork::Find(NetPeerId id) {
    // Id 0, which peerOf returns for an unknown client, gives null, so the two can be chained.
    return id >= 1 && id <= links_.size() ? &links_[id - 1] : nullptr;
}

NetPeerId MemoryNetwork::peerOf(const NetTransport* client) const {
    for (size_t i = 0; i < links_.size(); ++i) {
        if (links_[i].client == client) return NetPeerId(i + 1);
    }
    return 0;
}

void MemoryNetwork::SetConditions(Conditions c) {
    defaults_ = c;
    // Applies to later sends; packets already queued keep their due times.
    for (auto& l : links_) l.cond = c;
}

void MemoryNetwork::SetConditions(const NetTransport* client, Conditions c) {
    if (Link* l = Find(peerOf(client))) l->cond = c;
}

void MemoryNetwork::Push(Link& l, NetPeerId id, bool toServer, Kind kind, NetDisconnectCause cause,
                         NetChannel ch, const uint8_t* data, size_t size, double delay) {
    int dir = toServer ? kToServer : kToClient;
    double due = now_ + delay;
    if (ch == NetChannel::Reliable || kind != Kind::Data) {
        // Reliable traffic keeps its order whatever the delay.
        due = std::max(due, l.lastReliable[dir]);
        l.lastReliable[dir] = due;
    }
    Packet p{due, order_++, id, kind, cause, ch, {}};
    // Reuses the storage of a delivered or discarded packet; assign below replaces its old
    // contents.
    if (!spare_.empty()) {
        p.data = std::move(spare_.back());
        spare_.pop_back();
    }
    p.data.assign(data, data + size);
    l.queue[dir].push_back(std::move(p));
    if (dir == kToClient) {
        l.queuedToClient += size;
        queuedToClients_ += size;
    }
}

// Discards undelivered packets but keeps their buffers for Push, and takes the link's bytes out of
// the network-wide count.
void MemoryNetwork::ClearQueue(Link& l, int dir) {
    for (auto& p : l.queue[dir]) spare_.push_back(std::move(p.data));
    l.queue[dir].clear();
    if (dir == kToClient) {
        queuedToClients_ -= l.queuedToClient;
        l.queuedToClient = 0;
    }
}

size_t MemoryNetwork::queuedToClient(NetPeerId link) const {
    return link >= 1 && link <= links_.size() ? links_[link - 1].queuedToClient : 0;
}

void MemoryNetwork::Send(bool fromServer, NetPeerId id, const uint8_t* data, size_t size, NetChannel ch) {
    Link* l = Find(id);
    if (!l || !l->alive) return;
    double delay = l->cond.latency;
    if (ch == NetChannel::Unreliable) {
        // Loss and jitter apply to unreliable messages alone. A random number is drawn just when
        // the setting is above zero, so with a fixed seed unused settings do not shift the
        // sequence.
        if (l->cond.loss > 0 && rng_.value() < l->cond.loss) return;
        if (l->cond.jitter > 0) delay += rng_.value() * l->cond.jitter;
    }
    Push(*l, id, !fromServer, Kind::Data, NetDisconnectCause::None, ch, data, size, delay);
}

void MemoryNetwork::Close(bool fromServer, NetPeerId id) {
    Link* l = Find(id);
    if (!l || !l->alive) return;
    l->alive = false;
    // What was already sent still arrives, then the goodbye; this side hears of it at once.
    Push(*l, id, !fromServer, Kind::Disconnect, NetDisconnectCause::ClosedByPeer, NetChannel::Reliable,
         nullptr, 0, l->cond.latency);
    Push(*l, id, fromServer, Kind::Disconnect, NetDisconnectCause::Closed, NetChannel::Reliable, nullptr, 0,
         0);
    l->lastReliable[fromServer ? kToServer : kToClient] = now_;
}

void MemoryNetwork::Sever(const NetTransport* client, double noticeAfter, double clientNoticeAfter) {
    NetPeerId id = peerOf(client);
    Link* l = Find(id);
    if (!l || !l->alive) return;
    l->alive = false;
    // Traffic under way is lost in both directions, unlike in Close, where it still arrives.
    ClearQueue(*l, kToServer);
    ClearQueue(*l, kToClient);
    // Without this reset the timeout notices would be held back to the due time of reliable
    // packets that were just discarded.
    l->lastReliable[0] = l->lastReliable[1] = 0;
    Push(*l, id, true, Kind::Disconnect, NetDisconnectCause::Timeout, NetChannel::Reliable, nullptr, 0,
         noticeAfter);
    Push(*l, id, false, Kind::Disconnect, NetDisconnectCause::Timeout, NetChannel::Reliable, nullptr, 0,
         clientNoticeAfter < 0 ? noticeAfter : clientNoticeAfter);
}

void MemoryNetwork::Detach(bool server, NetPeerId id) {
    if (server) {
        // Later Connect calls now fail. Each live client still gets what was already sent to it,
        // followed by the disconnect.
        listening_ = false;
        for (size_t i = 0; i < links_.size(); ++i) {
            Link& l = links_[i];
            l.serverGone = true;
            ClearQueue(l, kToServer);
            if (l.alive) {
                l.alive = false;
                Push(l, NetPeerId(i + 1), false, Kind::Disconnect, NetDisconnectCause::ClosedByPeer,
                     NetChannel::Reliable, nullptr, 0, l.cond.latency);
            }
        }
        return;
    }
    Link* l = Find(id);
    if (!l) return;
    // Must come before the client is marked gone, so that the server is told. The notice this also
    // queues for the client itself is thrown away by ClearQueue below.
    if (l->alive) Close(false, id);
    l->clientGone = true;
    // A later transport may be allocated at the same address, and peerOf must not match it to this
    // link.
    l->client = nullptr;
    ClearQueue(*l, kToClient);
}

void MemoryNetwork::Deliver(bool toServer, NetPeerId onlyLink, NetTransportHandler& h) {
    int dir = toServer ? kToServer : kToClient;
    staged_.clear();
    auto take = [&](Link& l) {
        auto& q = l.queue[dir];
        if ((toServer && l.serverGone) || (!toServer && l.clientGone)) return;
        // (due, order) is a total order, so a plain sort keeps sends of equal due time in order.
        std::sort(q.begin(), q.end(), [](const Packet& a, const Packet& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        // The queue is sorted by due time, so the packets to deliver are the first n.
        size_t n = 0;
        while (n < q.size() && q[n].due <= now_) ++n;
        for (size_t i = 0; i < n; ++i) {
            if (!toServer) {
                // Bytes leave the counts when the packet is staged, before the handler sees it.
                l.queuedToClient -= q[i].data.size();
                queuedToClients_ -= q[i].data.size();
            }
            staged_.push_back(std::move(q[i]));
        }
        q.erase(q.begin(), q.begin() + long(n));
    };
    if (toServer) {
        // Links are taken in id order, so due packets of link 1 reach the server before those of
        // link 2, even if they were due later.
        for (auto& l : links_) take(l);
    } else if (Link* l = Find(onlyLink)) {
        take(*l);
    }
    // Handlers may send, close or sever while we deliver; the staged packets stay put. The two
    // buffers trade places, so delivery allocates nothing once they have grown.
    std::vector<Packet> batch = std::move(spareBatch_);
    batch.clear();
    batch.swap(staged_);
    // Whatever a handler sends goes into the link queues, not this batch, so even with zero
    // latency it waits for the next Deliver.
    for (auto& p : batch) {
        // A client sees the server as peer 0, whatever its link id.
        NetPeerId peer = toServer ? p.link : 0;
        switch (p.kind) {
            case Kind::Connect:
                h.OnConnected(peer);
                break;
            case Kind::Disconnect:
                h.OnDisconnected(peer, p.cause);
                break;
            case Kind::Data:
                h.OnReceived(peer, p.data.data(), p.data.size(), p.channel);
                break;
        }
        // The buffer is recycled once the handler returns, so the handler must not keep the data
        // pointer.
        spare_.push_back(std::move(p.data));
    }
    batch.clear();
    spareBatch_ = std::move(batch);
}

}  // namespace plat
