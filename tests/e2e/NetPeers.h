#pragma once
// Client worlds of a network test over real sockets, one NetClient each: `on(i, f)` runs f in
// world i, `until` steps every world in real time until a condition holds.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/World.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetClient.h"

namespace test {

class NetPeers {
public:
    // `setup(i)` runs in each new world, after its client speaks UDP through EnetTransport
    // (links that give up on a silent server after `timeoutMs`, 0: the library's default).
    explicit NetPeers(int count, const std::function<void(int)>& setup = {}, uint32_t timeoutMs = 0) {
        links_.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            worlds_.push_back(std::make_unique<plat::World>());
            plat::WorldScope scope(*worlds_.back());
            plat::NetClient::SetNickName("P" + std::to_string(i));
            plat::NetClient::SetTransportFactory([this, i, timeoutMs](const std::string& a) {
                auto t = plat::EnetTransport::Connect(a);
                if (t && timeoutMs) t->SetTimeout(timeoutMs, timeoutMs * 2);
                links_[size_t(i)] = t.get();
                return std::unique_ptr<plat::NetTransport>(std::move(t));
            });
            if (setup) setup(i);
        }
    }
    int size() const { return int(worlds_.size()); }
    // Client i's latest link (it may have been closed since).
    plat::EnetTransport* link(int i) const { return links_[size_t(i)]; }
    template <class F>
    auto on(int i, F f) {
        plat::WorldScope scope(*worlds_[size_t(i)]);
        return f();
    }
    template <class Cond>
    bool until(Cond cond, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!cond() && std::chrono::steady_clock::now() < end) Step();
        return cond();
    }
    void Step(float dt = 1.0f / 60, int sleepMs = 2) {
        for (auto& w : worlds_) w->Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
    // Every client connects (client i to addresses[i % size]) and is ready.
    bool ConnectAll(const std::vector<std::string>& addresses, const std::string& version = "6",
                    const std::string& region = "eu") {
        for (int i = 0; i < size(); ++i) {
            const std::string& a = addresses[size_t(i) % addresses.size()];
            on(i, [&] { return plat::NetClient::ConnectUsingSettings({version, region, a}); });
        }
        return until([&] {
            for (int i = 0; i < size(); ++i)
                if (!on(i, plat::NetClient::isConnectedAndReady)) return false;
            return true;
        });
    }

private:
    std::vector<std::unique_ptr<plat::World>> worlds_;
    std::vector<plat::EnetTransport*> links_;
};

}  // namespace test
