#pragma once
// A datagram link between the room server and its clients. The server side talks to many
// peers; a client's transport has one peer, the server, as peer 0. Reliable messages arrive
// once and in order; unreliable ones may be lost, late or out of order.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

using NetPeerId = uint32_t;

enum class NetChannel : uint8_t { Reliable, Unreliable };

enum class NetDisconnectCause : uint8_t {
    None,
    Closed,         // this side asked
    ClosedByPeer,   // the other side closed the link
    Timeout,        // the link went quiet: a drop
    ConnectFailed,  // never connected
};
const char* NetDisconnectCauseName(NetDisconnectCause c);

class NetTransportHandler {
public:
    virtual ~NetTransportHandler() = default;
    virtual void OnConnected(NetPeerId peer) = 0;
    virtual void OnDisconnected(NetPeerId peer, NetDisconnectCause cause) = 0;
    // The bytes are valid for the call only.
    virtual void OnReceived(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) = 0;
};

class NetTransport {
public:
    virtual ~NetTransport() = default;
    virtual void Send(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) = 0;
    virtual void Disconnect(NetPeerId peer) = 0;
    // Closes the link at once, dropping what is still queued for it, with no disconnect event:
    // for a peer the server gives up on, whose slot should not wait out a goodbye.
    virtual void Drop(NetPeerId peer) { Disconnect(peer); }
    // Delivers what has arrived since the last call.
    virtual void Poll(NetTransportHandler& handler) = 0;
    // Puts what was sent on the wire now rather than at the next poll.
    virtual void Flush() {}
    // Bytes sent to the peer and not yet delivered (or acknowledged), and the sum over all peers.
    virtual size_t QueuedBytes(NetPeerId) const { return 0; }
    virtual size_t QueuedBytesTotal() const { return 0; }
    // Where the peer's datagrams come from ("" when the transport cannot tell peers apart).
    virtual std::string PeerAddress(NetPeerId) const { return {}; }
};

}  // namespace plat
