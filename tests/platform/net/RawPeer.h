/*
 * Sends and records network messages at the level of bytes. A test queues messages with `Send` or
 * `SendBytes`, lets the network and server run, then calls `Poll`, which hands what arrived to
 * this object's own `On...` handlers. Those fill `received` and the link flags, and `Last` and
 * `Count` read nothing but that record.
 */
#pragma once
// A client that speaks the wire format by hand, so tests can send what a real client never would.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/MemoryNetwork.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"

namespace test {

class RawPeer : public plat::NetTransportHandler {
public:
    explicit RawPeer(plat::MemoryNetwork& net) : link(net.Connect()) {}

    template <class M>
    void Send(plat::NetOp op, const M& m, plat::NetChannel ch = plat::NetChannel::Reliable) {
        std::vector<uint8_t> out;
        plat::NetFrame::Build(out, op, [&](plat::WireWriter& w) { m.Write(w); });
        SendBytes(out, ch);
    }
    void SendBytes(const std::vector<uint8_t>& bytes, plat::NetChannel ch = plat::NetChannel::Reliable) {
        link->Send(0, bytes.data(), bytes.size(), ch);
    }
    void Poll() { link->Poll(*this); }

    // The last message of that operation received, decoded; false when none came.
    template <class M>
    bool Last(plat::NetOp op, M& m) const {
        // The search runs from the newest message back and stops at the first match: if that one
        // does not decode, the result is false and older ones are not tried.
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->first != op) continue;
            plat::NetOp got{};
            plat::WireReader r(nullptr, 0);
            plat::NetFrame::Parse(it->second.data(), it->second.size(), got, r);
            return plat::ReadWhole(r, m);
        }
        return false;
    }
    int Count(plat::NetOp op) const {
        int n = 0;
        for (auto& [o, b] : received) n += o == op;
        return n;
    }

    void OnConnected(plat::NetPeerId) override { connected = true; }
    void OnDisconnected(plat::NetPeerId, plat::NetDisconnectCause) override {
        connected = false, closed = true;
    }
    void OnReceived(plat::NetPeerId, const uint8_t* data, size_t size, plat::NetChannel) override {
        // The operation is read from byte 1, so data shorter than a header is skipped. The header
        // is stored too, since `Last` parses the whole frame again.
        if (size >= plat::NetFrame::kHeaderBytes)
            received.emplace_back(plat::NetOp(data[1]), std::vector<uint8_t>(data, data + size));
    }

    std::unique_ptr<plat::MemoryTransport> link;
    std::vector<std::pair<plat::NetOp, std::vector<uint8_t>>> received;
    // `closed` is not reset, so it tells a link that was dropped from one that has not connected
    // yet.
    bool connected = false, closed = false;
};

}  // namespace test
