#pragma once
// UDP links for real play. Channel 0 carries reliable messages, channel 1 unreliable ones
// (sequenced: a late one is dropped by the link itself).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/NetTransport.h"

namespace plat {

class EnetTransport : public NetTransport {
public:
    // A server bound to `bindAddress`; port 0 takes a free one (see port()). nullptr, with
    // `error` set, when it cannot bind.
    static std::unique_ptr<EnetTransport> Listen(const std::string& bindAddress, uint16_t port, int maxPeers,
                                                 std::string* error = nullptr);
    // A client connecting to "host:port"; the connection completes (or fails) during Poll.
    static std::unique_ptr<EnetTransport> Connect(const std::string& hostPort, std::string* error = nullptr);

    ~EnetTransport() override;
    void Send(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) override;
    void Disconnect(NetPeerId peer) override;
    void Drop(NetPeerId peer) override;
    void Poll(NetTransportHandler& handler) override;
    void Flush() override;
    size_t QueuedBytes(NetPeerId peer) const override;
    size_t QueuedBytesTotal() const override;
    std::string PeerAddress(NetPeerId peer) const override;
    // Waits up to `timeoutMs` for datagrams to arrive; true when some have.
    bool Wait(int timeoutMs);
    uint16_t port() const;
    // A client's link gives up on a silent server after `minimumMs` to `maximumMs` (the library
    // default: 5 to 30 s); tests and tools that kill servers shorten it.
    void SetTimeout(uint32_t minimumMs, uint32_t maximumMs);
    // Drops the link without a goodbye, as a crash or a lost network would; the other side
    // notices by timeout, this side at the next poll.
    void Abandon();

    struct Impl;

private:
    explicit EnetTransport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
