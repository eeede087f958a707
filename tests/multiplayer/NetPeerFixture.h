#pragma once
// A game world with its connection manager, a room server and more client worlds, all over the
// in-memory transport. World 0 is the test's own; Peer(i) makes further ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "multiplayer/ConnectionManager.h"
#include "platform/engine/Essentials.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetClient.h"
#include "platform/net/RoomServer.h"
#include "platform/services/PlatformServices.h"
#include "support/StartupFixture.h"

namespace test {

// The network is a base ahead of the worlds, so that it outlives their links to it.
struct MemoryService {
    plat::MemoryNetwork net;
    std::unique_ptr<plat::NetTransport> serverEnd = net.Listen();
    plat::RoomServer server{*serverEnd};
};

class NetPeerTest : protected MemoryService, public StartupTest {
protected:
    NetPeerTest() { manager = Join(); }
    ~NetPeerTest() override {
        for (auto& w : others) w.reset();
    }

    // Sets up the current world as the game does at start (offline room) with a manager that
    // reaches the memory service.
    ConnectionManager* Join() {
        Config::Init();
        const size_t slot = links.size();
        links.push_back(nullptr);
        plat::NetClient::SetTransportFactory([this, slot](const std::string&) {
            auto t = net.ConnectTransport();
            links[slot] = t.get();
            return t;
        });
        plat::GameObject* go = plat::GameObject::Create("Connection");
        auto* cm = go->AddComponent<ConnectionManager>();
        cm->serverAddress = "memory";
        return cm;
    }
    // Another game world; its index for On().
    int AddPeer(const std::string& nick = "") {
        plat::WorldScope back(world());  // a new world makes itself current
        others.push_back(std::make_unique<plat::World>());
        plat::WorldScope scope(*others.back());
        plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/peer" + std::to_string(others.size()) + ".db"));
        if (!nick.empty()) plat::PlatformServices::Get().SetUserName(nick);
        managers.push_back(Join());
        return int(others.size());
    }
    template <class F>
    decltype(auto) On(int i, F&& f) {
        plat::WorldScope scope(i == 0 ? world() : *others[size_t(i - 1)]);
        return f();
    }
    ConnectionManager* Manager(int i) { return i == 0 ? manager : managers[size_t(i - 1)]; }
    void Pump(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            net.Advance(dt);
            server.Update(net.now());
            world().Step(float(dt));
            for (auto& w : others) w->Step(float(dt));
        }
    }

    ConnectionManager* manager = nullptr;
    std::vector<ConnectionManager*> managers;
    std::vector<const plat::NetTransport*> links;  // each world's link, in the order they joined
    std::vector<std::unique_ptr<plat::World>> others;
};

}  // namespace test
