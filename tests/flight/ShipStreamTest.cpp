// Two peers in one room over the in-memory transport: the owner of a ship streams its pose and
// requests, the other peer's copy flies on the last requests it received.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetView.h"
#include "platform/net/RoomServer.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

class ShipStreamTest : public test::StartupTest {
protected:
    template <class F>
    decltype(auto) On(int i, F&& f) {
        WorldScope scope(*peers[size_t(i)]);
        return f();
    }
    void Pump(double seconds, double dt = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            net.Advance(dt);
            server.Update(net.now());
            for (auto& w : peers) w->Step(float(dt));
        }
    }
    ShipStreamTest() : serverEnd(net.Listen()), server(*serverEnd) {
        for (int i = 0; i < 2; ++i) {
            peers.push_back(std::make_unique<World>());
            // Each peer a started game, which starts offline; then online over the memory network.
            PrefStore::SetCurrent(PrefStore::Open(dir + "/peer" + std::to_string(i) + ".db"));
            Config::Init();
            NetClient::SetOfflineMode(false);
            NetClient::SetNickName("P" + std::to_string(i));
            NetClient::SetTransportFactory([this](const std::string&) { return net.ConnectTransport(); });
        }
        for (int i = 0; i < 2; ++i) {
            On(i, [] { return NetClient::ConnectUsingSettings({"6", "eu", "memory"}); });
            Pump(0.2);
        }
        RoomOptions o;
        o.maxPlayers = 4;
        On(0, [&] { return NetClient::CreateRoom("r", o); });
        Pump(0.2);
        On(1, [] { return NetClient::JoinRoom("r"); });
        Pump(0.2);
    }
    ~ShipStreamTest() override { peers.clear(); }

    Engine* EngineOf(int peer, int viewId) {
        return On(peer, [&]() -> Engine* {
            NetView* v = NetClient::FindView(viewId);
            return v ? v->GetComponent<Engine>() : nullptr;
        });
    }
    // Spawns the owner's fighter on peer 0 at full speed and finds both ends.
    void Spawn() {
        owner = On(0, [] {
            GameObject* go = NetClient::Instantiate("Fighter", Vector3{0, 0, 0}, Quaternion::identity());
            return go ? go->GetComponent<Engine>() : nullptr;
        });
        ASSERT_NE(owner, nullptr);
        viewId = On(0, [&] { return owner->GetComponent<NetView>()->viewId; });
        Pump(0.1);
        copy = EngineOf(1, viewId);
        ASSERT_NE(copy, nullptr);
        On(0, [&] { owner->MaxSpeed(); });
    }
    static float Distance(Engine* a, Engine* b) {
        return (a->transform()->position() - b->transform()->position()).magnitude();
    }

    MemoryNetwork net;
    std::unique_ptr<NetTransport> serverEnd;
    RoomServer server;
    std::vector<std::unique_ptr<World>> peers;
    Engine* owner = nullptr;
    Engine* copy = nullptr;
    int viewId = 0;
};

TEST_F(ShipStreamTest, CopyTakesThePoseAndFliesOnTheLastRequests) {
    ASSERT_NO_FATAL_FAILURE(Spawn());
    On(0, [&] { owner->SetRequested(0.5f, -0.2f, 0.1f, 0.3f, -0.4f, 0.8f); });
    Pump(1);
    EXPECT_FLOAT_EQ(copy->requested_yaw, 0.5f);
    EXPECT_FLOAT_EQ(copy->requested_pitch, -0.2f);
    EXPECT_FLOAT_EQ(copy->requested_roll, 0.1f);
    EXPECT_FLOAT_EQ(copy->requested_strafe_rl, 0.3f);
    EXPECT_FLOAT_EQ(copy->requested_strafe_ud, -0.4f);
    EXPECT_FLOAT_EQ(copy->requested_speed_percentage, 0.8f);
    EXPECT_LT(Distance(owner, copy), 10);  // within one update and the latency of it
    EXPECT_LT(Quaternion::Angle(owner->transform()->rotation(), copy->transform()->rotation()), 3);
    EXPECT_EQ(copy->State(), EngineState::Active);  // state is not streamed

    // The stream is lost: the copy goes on turning and flying on what it had.
    net.SetConditions({0.005, 0, 1.0f});
    const Quaternion before = copy->transform()->rotation();
    const Vector3 at = copy->transform()->position();
    Pump(1);
    EXPECT_GT(Quaternion::Angle(before, copy->transform()->rotation()), 20);  // 0.5 x 60 degrees/s
    EXPECT_GT((copy->transform()->position() - at).magnitude(), 20);          // at its own ramping speed
    EXPECT_FLOAT_EQ(copy->requested_yaw, 0.5f);
    On(0, [&] { owner->SetRequested(0, 0, 0, 0, 0, 0.2f); });
    Pump(0.5);
    EXPECT_FLOAT_EQ(copy->requested_yaw, 0.5f);  // nothing arrives

    // It comes back: the next update puts the copy where the owner is.
    net.SetConditions({0.005, 0, 0});
    Pump(0.3);
    EXPECT_FLOAT_EQ(copy->requested_yaw, 0);
    EXPECT_FLOAT_EQ(copy->requested_speed_percentage, 0.2f);
    EXPECT_LT(Distance(owner, copy), 10);
}

TEST_F(ShipStreamTest, LateUpdatesNeverWindTheCopyBack) {
    ASSERT_NO_FATAL_FAILURE(Spawn());
    // Updates arrive out of order; the owner's yaw request only ever grows.
    net.SetConditions({0.005, 0.15, 0});
    float request = 0, lastSeen = 0, seen = 0;
    int backwards = 0;
    for (int frame = 0; frame < 300; ++frame) {
        request = std::min(1.0f, request + 0.003f);
        On(0, [&] { owner->SetRequested(request, 0, 0); });
        Pump(0.01);
        seen = copy->requested_yaw;
        if (seen < lastSeen) ++backwards;
        lastSeen = seen;
    }
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(seen, 0.5f);
}

TEST_F(ShipStreamTest, CopyWaitsWhereItWasMadeUntilTheStreamStarts) {
    // Instantiation is reliable; the state updates are not, and the first ones are lost.
    net.SetConditions({0.005, 0, 1.0f});
    ASSERT_NO_FATAL_FAILURE(Spawn());
    On(0, [&] { owner->SetRequested(0.3f, 0, 0, 0, 0, 1); });
    Pump(0.5);
    EXPECT_EQ(copy->transform()->position(), Vector3::zero());
    EXPECT_EQ(copy->requested_speed_percentage, 0);
    EXPECT_EQ(copy->speed, 0);
    EXPECT_GT(owner->transform()->position().magnitude(), 40);
    net.SetConditions({0.005, 0, 0});
    Pump(0.2);
    EXPECT_FLOAT_EQ(copy->requested_speed_percentage, 1);
    EXPECT_FLOAT_EQ(copy->requested_yaw, 0.3f);
    EXPECT_LT(Distance(owner, copy), 10);
}

TEST_F(ShipStreamTest, CopyRefusesNonFiniteStatesAndClampsRequests) {
    ASSERT_NO_FATAL_FAILURE(Spawn());
    Pump(0.3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto deliver = [&](Vector3 p, Quaternion q, std::vector<float> r) {
        NetArray values;
        NetStream w(values, true);
        w.SendNext(p);
        w.SendNext(q);
        for (float v : r) w.SendNext(v);
        NetStream read(values, false);
        On(1, [&] { copy->OnNetSerialize(read, NetMessageInfo{}); });
    };
    const Vector3 at = copy->transform()->position();
    const float yaw = copy->requested_yaw;
    deliver({nan, 0, 0}, Quaternion::identity(), {0, 0, 0, 0, 0, 1});
    deliver({0, 0, 0}, Quaternion{0, 0, 0, 0}, {0, 0, 0, 0, 0, 1});
    deliver({0, 0, 0}, Quaternion{inf, 0, 0, 1}, {0, 0, 0, 0, 0, 1});
    deliver({0, 0, 0}, Quaternion::identity(), {inf, 0, 0, 0, 0, 1});
    deliver({0, 0, 0}, Quaternion::identity(), {0, 0, 0, 0, 0});  // one value short
    EXPECT_EQ(copy->transform()->position(), at);
    EXPECT_EQ(copy->requested_yaw, yaw);
    EXPECT_EQ(log.Count("refused a ship state"), 5);

    deliver({1, 2, 3}, Quaternion{0, 0, 0, 2}, {50, -50, 1e30f, -7, 7, 1e9f});
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), Quaternion::identity()), 1e-3f);
    EXPECT_EQ(copy->requested_yaw, 1);
    EXPECT_EQ(copy->requested_pitch, -1);
    EXPECT_EQ(copy->requested_roll, 1);
    EXPECT_EQ(copy->requested_strafe_rl, -1);
    EXPECT_EQ(copy->requested_strafe_ud, 1);
    EXPECT_EQ(copy->requested_speed_percentage, 2);  // up to the cruise factor
}

}  // namespace
