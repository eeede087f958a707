/*
 * Runs several game worlds in one process, joined by an in-memory network and a room server, so a
 * test can act on one peer and look at another. The constructor connects the peers in turn,
 * gathers them in one room and gives each its match objects. After that a test acts through On,
 * which makes one peer's world current, and calls Pump to move messages and game time forward
 * together. The view id that Spawn returns is what Find takes to reach the same entity on another
 * peer.
 */
#pragma once
// Game peers in one room over the in-memory transport; peer 0 creates the room and is the
// master. Each peer has the match's scoring and event log as scene objects, and makes networked
// test entities by name: "Ship" (a side-less hull with health) and "Bot" (the same, flown by
// bot -5), and "Gunship" (an armed hull, below).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CachedRandom.h"
#include "core/Config.h"
#include "flight/pool/Pool.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/weapons/MissileLockWarning.h"
#include "flight/weapons/ProjectileUpdater.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/Bot.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerScoring.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/net/RoomServer.h"
#include "platform/physics/SphereCollider.h"
#include "support/StartupFixture.h"

namespace test {

class CombatPeers : public StartupTest {
protected:
    static constexpr int kBotId = -5;
    // Both objects are made locally on each peer instead of spawned over the network, so their
    // view ids are fixed here to match across peers.
    static constexpr int kScoringView = 7, kEventLogView = 8;

    // The whole of f, its return value included, is evaluated before the scope ends.
    template <class F>
    decltype(auto) On(int i, F&& f) {
        plat::WorldScope scope(*peers[size_t(i)]);
        return f();
    }
    void Pump(double seconds, double dt = 0.01) {
        // The small margin absorbs rounding: ten additions of 0.01 fall just short of 0.1, so
        // without it Pump(0.1) would take an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // The network clock moves first, the server then works at that time, and the worlds
            // step last, peer 0 before the others.
            net.Advance(dt);
            server.Update(net.now());
            for (auto& w : peers) w->Step(float(dt));
        }
    }
    explicit CombatPeers(int count = 2) : serverEnd(net.Listen()), server(*serverEnd) {
        for (int i = 0; i < count; ++i) {
            peers.push_back(std::make_unique<plat::World>());
            // Each peer gets its own database file, so one peer's preferences do not overwrite
            // another's.
            plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/peer" + std::to_string(i) + ".db"));
            Config::Init();
            plat::NetClient::SetOfflineMode(false);
            plat::NetClient::SetNickName("P" + std::to_string(i));
            plat::NetClient::SetTransportFactory(
                [this](const std::string&) { return net.ConnectTransport(); });
            plat::NetClient::SetObjectFactory(&MakeEntity);
        }
        // Each connection gets 0.2 s, twenty steps at the default dt, before the next peer starts.
        for (int i = 0; i < count; ++i) {
            On(i, [] { return plat::NetClient::ConnectUsingSettings({"6", "eu", "memory"}); });
            Pump(0.2);
        }
        plat::RoomOptions o;
        // Counts the creator too, so a fixture built with more than four peers would not fit in
        // the room.
        o.maxPlayers = 4;
        On(0, [&] { return plat::NetClient::CreateRoom("r", o); });
        Pump(0.2);
        for (int i = 1; i < count; ++i) {
            On(i, [] { return plat::NetClient::JoinRoom("r"); });
            Pump(0.2);
        }
        for (int i = 0; i < count; ++i) On(i, [&] { MakeMatchObjects(); });
    }
    // The worlds go while the network and server still exist; each peer's transport factory
    // captures this fixture and uses net.
    ~CombatPeers() override { peers.clear(); }

    static plat::GameObject* MakeEntity(const std::string& name, const plat::Vector3& p,
                                        const plat::Quaternion& r) {
        if (name == "Gunship") return MakeGunship(p, r);
        if (name != "Ship" && name != "Bot") return plat::Instantiate(name, p, r);
        plat::GameObject* go = plat::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(p, r);
        go->AddComponent<plat::NetView>();
        go->AddComponent<Enemy>()->team = Team::Enemy;
        if (name == "Bot") go->AddComponent<Bot>()->id = kBotId;
        // Health comes after Enemy, whose team is already set, so that it can see its side.
        go->AddComponent<Health>();
        return go;
    }
    // A hull with a weapon system of two gun and one launcher hardpoint, carrying the auto
    // cannon, the kinetic lance, the plasma blaster and the flak gun, and a lock warning.
    static plat::GameObject* MakeGunship(const plat::Vector3& p, const plat::Quaternion& r) {
        plat::GameObject* go = plat::GameObject::Create("Gunship");
        go->transform()->SetPositionAndRotation(p, r);
        go->set_layer(plat::Layers::NameToLayer("Enemies"));
        go->AddComponent<plat::NetView>();
        go->AddComponent<plat::SphereCollider>()->set_radius(3);
        go->AddComponent<Enemy>()->team = Team::Enemy;
        go->AddComponent<Health>();
        auto* ws = go->AddComponent<WeaponSystem>();
        for (const char* n : {"Gun L", "Gun R", "Launcher"}) {
            plat::GameObject* hp = plat::GameObject::Create(n);
            // Sorted by first letter: "Gun L" and "Gun R" go to hardPoint1, "Launcher" to
            // hardPoint2. The conditional yields the field itself, not a copy, so push_back
            // changes the weapon system.
            hp->transform()->SetParent(go->transform(), false);
            (n[0] == 'G' ? ws->hardPoint1 : ws->hardPoint2).push_back(hp);
        }
        for (const char* t : {"AutoCannon", "KineticLance", "PlasmaBlaster", "FlakGun"})
            ws->availableWeapons.push_back(plat::TemplateRef{t});
        auto* warning = go->AddComponent<MissileLockWarning>();
        warning->warningDisplay = plat::GameObject::Create("Lock Warning");
        warning->warningDisplay->SetActive(false);
        warning->warningDisplay->transform()->SetParent(go->transform(), false);
        return go;
    }
    void MakeMatchObjects() {
        plat::GameObject* services = plat::GameObject::Create("Services");
        services->AddComponent<CachedRandom>()->Generate();
        services->AddComponent<Pool>();
        services->AddComponent<ProjectileUpdater>();
        plat::GameObject* s = plat::GameObject::Create("Scoring");
        auto* sv = s->AddComponent<plat::NetView>();
        sv->viewId = kScoringView;
        // The id must be set before registering, as the view is looked up by it.
        plat::NetClient::RegisterView(sv);
        s->AddComponent<MultiplayerScoring>();
        plat::GameObject* l = plat::GameObject::Create("EventLog");
        auto* lv = l->AddComponent<plat::NetView>();
        lv->viewId = kEventLogView;
        plat::NetClient::RegisterView(lv);
        l->AddComponent<MultiplayerEventLog>();
    }
    int Actor(int peer) {
        return On(peer, [] { return plat::NetClient::localActorNumber(); });
    }
    // Makes a networked entity on a peer; the view id finds its copies.
    int Spawn(int peer, const char* what, bool roomObject = false) {
        int id = On(peer, [&] {
            plat::GameObject* go =
                roomObject ? plat::NetClient::InstantiateRoomObject(what, {}, plat::Quaternion::identity())
                           : plat::NetClient::Instantiate(what, {}, plat::Quaternion::identity());
            // A failed instantiation gives 0 instead of a view id.
            return go ? go->GetComponent<plat::NetView>()->viewId : 0;
        });
        // Ten steps let the other peers make their copies before the id is used.
        Pump(0.1);
        return id;
    }
    // Null if that peer has no such view or the view's object lacks a T. The pointer belongs to
    // that peer's world, so use On for calls that depend on the current world.
    template <class T>
    T* Find(int peer, int viewId) {
        return On(peer, [&]() -> T* {
            plat::NetView* v = plat::NetClient::FindView(viewId);
            return v ? v->GetComponent<T>() : nullptr;
        });
    }

    // Declaration order matters: serverEnd is made from net and server from serverEnd, and members
    // are initialised in this order and destroyed in reverse.
    plat::MemoryNetwork net;
    std::unique_ptr<plat::NetTransport> serverEnd;
    plat::RoomServer server;
    std::vector<std::unique_ptr<plat::World>> peers;
};

}  // namespace test
