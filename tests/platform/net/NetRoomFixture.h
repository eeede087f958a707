/*
 * Hosts the whole client and server exchange on one thread with simulated time, so tests of rooms
 * need neither sockets nor real waiting. A test acts as one peer through On, then calls Pump to
 * carry the messages and let the server and worlds react; nothing moves between pumps. Objects
 * built by the factory carry a Probe, which records the calls and streamed values that reach it.
 * The Sever calls in tests go through links, which the transport factory keeps up to date.
 */
#pragma once
// Three client worlds and a room server in one process, over the in-memory transport.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetView.h"
#include "platform/net/RoomServer.h"
#include "support/TestWorld.h"

namespace test {

// A networked object's behaviour: remote calls it takes, and an integer it streams.
class Probe : public plat::Behaviour, public plat::NetObservable {
public:
    KORVANE_COMPONENT(Probe)
    void Awake() override {
        auto* v = GetComponent<plat::NetView>();
        // Makes the view stream this component through OnNetSerialize. The view must already be on
        // the object, so NetView is added before Probe wherever one is built.
        v->observed = this;
    }
    void Hit(int damage) { hits.push_back({damage, GetComponent<plat::NetView>()->messageInfo().sender}); }
    void Named(const std::string& name, plat::Vector3 where) {
        names.push_back(name + " " + where.ToString());
    }
    // One method serves both directions, so reads must mirror the writes in order and type. A
    // failed read records nothing, which keeps received and senders the same length.
    void OnNetSerialize(plat::NetStream& s, const plat::NetMessageInfo& info) override {
        if (s.isWriting()) {
            s.SendNext(value);
            return;
        }
        int v = 0;
        if (s.ReceiveNext(v)) {
            received.push_back(v);
            senders.push_back(info.sender);
        }
    }
    struct HitSeen {
        int damage, sender;
    };
    int value = 0;
    std::vector<HitSeen> hits;
    std::vector<std::string> names;
    std::vector<int> received, senders;
};

class NetRoomTest : public ::testing::Test {
protected:
    static constexpr int kPeers = 3;

    NetRoomTest() : serverEnd(net.Listen()), server(*serverEnd) {
        // These setup calls use no WorldScope, so they count on the world just made being the
        // current one.
        for (int i = 0; i < kPeers; ++i) {
            worlds.push_back(std::make_unique<plat::World>());
            plat::NetClient::SetNickName("P" + std::to_string(i));
            plat::NetClient::SetTransportFactory([this, i](const std::string&) {
                auto t = net.ConnectTransport();
                // The factory runs again for a reconnect and overwrites the entry, so a later
                // Sever cuts the new link, not the dead one.
                links[size_t(i)] = t.get();
                return t;
            });
            plat::NetClient::SetObjectFactory(
                [](const std::string& name, const plat::Vector3& p, const plat::Quaternion& r) {
                    auto* go = plat::GameObject::Create(name);
                    go->transform()->set_position(p);
                    go->transform()->set_rotation(r);
                    go->AddComponent<plat::NetView>();
                    go->AddComponent<Probe>();
                    return go;
                });
            plat::NetClient::SetSceneLoader([this, i](const std::string& scene) {
                loads[size_t(i)].push_back(scene);
                // Null unless a test puts an operation here to hold the load open.
                return pendingLoad[size_t(i)];
            });
            // The scene object every map has: a scene view with a fixed id.
            auto* go = plat::GameObject::Create("Scoring");
            auto* view = go->AddComponent<plat::NetView>();
            // The id is the same in each world, so the peers' copies count as one networked
            // object.
            view->viewId = 1;
            plat::NetClient::RegisterView(view);
            scoring.push_back(go->AddComponent<Probe>());
        }
    }
    // Worlds go first, while the arrays their callbacks write to, the server and the network still
    // exist.
    ~NetRoomTest() override { worlds.clear(); }

    // Runs `f` with world i current.
    template <class F>
    decltype(auto) On(int i, F&& f) {
        plat::WorldScope scope(*worlds[size_t(i)]);
        return f();
    }
    void Pump(double seconds = 0.2, double dt = 0.01) {
        // Network, then server, then clients, so a request sent in one step is handled in a later
        // one. The 1e-9 keeps rounding in t from adding a step: 0.2 s at 0.01 is 20 steps.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            net.Advance(dt);
            server.Update(net.now());
            for (auto& w : worlds) w->Step(float(dt));
        }
    }
    void Connect(int i) {
        On(i, [] { return plat::NetClient::ConnectUsingSettings({"6", "eu", "memory"}); });
        Pump();
        ASSERT_TRUE(On(i, [] { return plat::NetClient::isConnectedAndReady(); })) << "peer " << i;
    }
    void ConnectAll() {
        for (int i = 0; i < kPeers; ++i) Connect(i);
    }
    plat::RoomOptions Options(int ttlMs = 10000) {
        plat::RoomOptions o;
        o.maxPlayers = 8;
        o.playerTtlMs = ttlMs;
        o.emptyRoomTtlMs = 20000;
        o.customProperties = {{"creator", std::string("P0")},
                              {"mode", 1},
                              {"map", std::string("Nebula")},
                              {"ff", true},
                              {"private", false},
                              {"bots", 0},
                              {"roomcode", 123456},
                              {"time", 10.0f}};
        // Seven of the eight properties are listed; "time" is left out. Tests index the list by
        // this order, creator at 0 and roomcode at 1.
        o.lobbyProperties = {"creator", "roomcode", "mode", "map", "ff", "private", "bots"};
        return o;
    }
    // Peer 0 creates room "r"; the others join it.
    void MeetInRoom(int ttlMs = 10000, int count = kPeers) {
        ConnectAll();
        On(0, [&] { return plat::NetClient::CreateRoom("r", Options(ttlMs)); });
        Pump();
        // Joining one at a time fixes the actor numbers: peer i becomes actor i + 1.
        for (int i = 1; i < count; ++i) {
            On(i, [] { return plat::NetClient::JoinRoom("r"); });
            Pump();
        }
        for (int i = 0; i < count; ++i) ASSERT_TRUE(On(i, [] { return plat::NetClient::inRoom(); })) << i;
    }
    Probe* ProbeOf(int i, int viewId) {
        return On(i, [&]() -> Probe* {
            plat::NetView* v = plat::NetClient::FindView(viewId);
            return v ? v->GetComponent<Probe>() : nullptr;
        });
    }

    LogCapture log;
    // Declaration order matters: serverEnd comes from net, and server refers to serverEnd, so they
    // are built in this order and destroyed in reverse.
    plat::MemoryNetwork net;
    std::unique_ptr<plat::NetTransport> serverEnd;
    plat::RoomServer server;
    std::vector<std::unique_ptr<plat::World>> worlds;
    std::vector<Probe*> scoring;
    std::vector<std::string> loads[kPeers];
    std::shared_ptr<plat::AsyncOperation> pendingLoad[kPeers];
    const plat::NetTransport* links[kPeers] = {};  // each peer's newest link
};

}  // namespace test
