/*
 * One end of a MemoryNetwork link, passing calls on to the network, which holds all queues. A
 * server end uses the caller's peer id; a client end ignores it and uses its own link.
 */
#include "platform/net/MemoryTransport.h"

#include "platform/net/MemoryNetwork.h"

namespace plat {

MemoryTransport::~MemoryTransport() {
    net_.Detach(server_, link_);
}

void MemoryTransport::Send(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) {
    net_.Send(server_, server_ ? peer : link_, data, size, channel);
}

void MemoryTransport::Disconnect(NetPeerId peer) {
    net_.Close(server_, server_ ? peer : link_);
}

void MemoryTransport::Poll(NetTransportHandler& handler) {
    net_.Deliver(server_, link_, handler);
}

size_t MemoryTransport::QueuedBytes(NetPeerId peer) const {
    // Only traffic towards clients is counted, so a client end reports 0.
    return server_ ? net_.queuedToClient(peer) : 0;
}

size_t MemoryTransport::QueuedBytesTotal() const {
    return server_ ? net_.queuedToClients() : 0;
}

}  // namespace plat
