#pragma once
// One end of a link on a MemoryNetwork.
#include "platform/net/NetTransport.h"

namespace plat {

class MemoryNetwork;

class MemoryTransport : public NetTransport {
public:
    // The server's end serves every link (link 0); a client's end serves its own link.
    MemoryTransport(MemoryNetwork& net, bool server, NetPeerId link)
        : net_(net), server_(server), link_(link) {}
    ~MemoryTransport() override;

    void Send(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) override;
    void Disconnect(NetPeerId peer) override;
    void Poll(NetTransportHandler& handler) override;
    size_t QueuedBytes(NetPeerId peer) const override;
    size_t QueuedBytesTotal() const override;

    NetPeerId link() const { return link_; }

private:
    MemoryNetwork& net_;
    bool server_;
    NetPeerId link_;
};

}  // namespace plat
