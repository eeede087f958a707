// The switches of a ship's copies: this peer's own copy, another peer's copy, a copy in a match
// and one in single player each get their lists; entries outside the copy's tree stay as they
// are. And the player ship's other-player side is on only where another peer flies it.
#include <gtest/gtest.h>

#include <string>

#include "core/GameMode.h"
#include "core/MultiplayerEnableDisable.h"
#include "flight/OtherPlayer.h"
#include "flight/damage/Health.h"
#include "multiplayer/NetPeerFixture.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetView.h"
#include "platform/render/MeshRenderer.h"

using namespace plat;

namespace {

class Probe : public Behaviour {
public:
    KORVANE_COMPONENT(Probe)
};
RegisterType<Probe> regProbe("SwitchProbe");

// What a switched ship shows: which of its parts are on.
struct Shown {
    bool mineOnly, otherOnly, hiddenIfMine, mpOnly, mineAndMp, outsider, probe, renderer;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "mineOnly " << s.mineOnly << " otherOnly " << s.otherOnly << " hiddenIfMine " << s.hiddenIfMine
              << " mpOnly " << s.mpOnly << " mineAndMp " << s.mineAndMp << " outsider " << s.outsider
              << " probe " << s.probe << " renderer " << s.renderer;
}

class MultiplayerEnableDisableTest : public test::NetPeerTest {
protected:
    // A ship built as its template would be: the lists are filled before the switches wake.
    static GameObject* MakeShip(const std::string& name, const Vector3&, const Quaternion&) {
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        root->AddComponent<NetView>();
        const auto part = [root](const char* n, bool active) {
            GameObject* go = GameObject::Create(n);
            go->transform()->SetParent(root->transform(), false);
            go->SetActive(active);
            return go;
        };
        auto* probe = root->AddComponent<Probe>();
        probe->set_enabled(false);
        auto* renderer = part("Hull", true)->AddComponent<MeshRenderer>();
        GameObject* outsider = GameObject::Find("Outsider");
        auto* s = root->AddComponent<MultiplayerEnableDisable>();
        s->enableIfMine = {part("MineOnly", false)};
        s->enableIfOther = {part("OtherOnly", false)};
        s->disableIfMine = {part("HiddenIfMine", true), outsider, nullptr};
        s->enableBehaviourIfOther = {probe};
        s->disableRendererIfOther = {renderer};
        s->enableIfMultiplayer = {part("MpOnly", false)};
        s->enableIfMineAndMultiplayer = {part("MineAndMp", false)};
        root->SetActive(true);
        return root;
    }
    static Shown ShownBy(GameObject* root) {
        const auto on = [root](const char* n) { return root->transform()->Find(n)->gameObject()->activeSelf(); };
        return {on("MineOnly"), on("OtherOnly"), on("HiddenIfMine"), on("MpOnly"), on("MineAndMp"),
                GameObject::Find("Outsider")->activeSelf(), root->GetComponent<Probe>()->enabled(),
                root->transform()->Find("Hull")->gameObject()->GetComponent<MeshRenderer>()->enabled()};
    }
    // Both peers in one room, as a match has them; neither loads a map.
    void OpenRoom() {
        for (int p : {host, guest}) {
            On(p, [&] {
                GameMode::inMultiplayer = true;
                Manager(p)->GoOnline();
                GameObject::Create("Outsider");
            });
        }
        Pump(0.3);
        ASSERT_TRUE(On(host, [] { return NetClient::CreateRoom(""); }));
        Pump(0.2);
        const std::string room = On(host, [] { return NetClient::roomName(); });
        ASSERT_TRUE(On(guest, [&] { return NetClient::JoinRoom(room); }));
        Pump(0.2);
        ASSERT_TRUE(On(guest, [] { return NetClient::inRoom(); }));
    }
    GameObject* CopyOn(int p, const char* name) {
        return On(p, [&] { return GameObject::Find(name); });
    }
    const int host = 0, guest = AddPeer("Ash");
};

TEST_F(MultiplayerEnableDisableTest, OwnOtherMatchAndSinglePlayerCopiesGetTheirLists) {
    OpenRoom();
    for (int p : {host, guest}) On(p, [] { NetClient::SetObjectFactory(&MakeShip); });
    On(host, [] { NetClient::Instantiate("Ship", {}, Quaternion::identity()); });
    // A ship this peer made without the network (a scene's own ship) has no identity: it is mine.
    On(guest, [] { MakeShip("Local", {}, Quaternion::identity()); });
    Pump(0.2);
    GameObject* own = CopyOn(host, "Ship");
    GameObject* theirs = CopyOn(guest, "Ship");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(theirs, nullptr);

    // Leaving the room and the match: single player in the offline room.
    On(guest, [&] {
        Manager(guest)->GoOffline();
        GameMode::inMultiplayer = false;
    });
    Pump(0.2);
    GameObject* single = On(guest, [] {
        EXPECT_TRUE(NetClient::offlineMode());
        return NetClient::Instantiate("Single", {}, Quaternion::identity());
    });
    ASSERT_NE(single, nullptr);

    struct Case {
        const char* what;
        int peer;
        GameObject* ship;
        bool mine, other;
        Shown shown;
    };
    const Case cases[] = {
        {"own copy in a match", host, own, true, false, {true, false, false, true, true, true, false, true}},
        {"another peer's copy in a match", guest, theirs, false, true, {false, true, true, true, false, true, true, false}},
        {"a copy without identity in a match", guest, CopyOn(guest, "Local"), true, true,
         {true, false, false, true, true, true, false, true}},
        {"single player", guest, single, true, false, {true, false, false, false, false, true, false, true}},
    };
    for (const Case& c : cases) {
        On(c.peer, [&] {
            auto* s = c.ship->GetComponent<MultiplayerEnableDisable>();
            EXPECT_TRUE(s->applied()) << c.what;
            EXPECT_EQ(s->mine, c.mine) << c.what;
            EXPECT_EQ(s->other, c.other) << c.what;
            EXPECT_EQ(ShownBy(c.ship), c.shown) << c.what;
        });
    }
}

// The player ship's template: on the host's own ship the other-player side stays off and the
// ship stays on its own layer; on the guest's copy of it the side is on and placed.
TEST_F(MultiplayerEnableDisableTest, PlayerShipTakesTheOtherPlayerSideOnlyOnOtherPeersCopies) {
    OpenRoom();
    On(host, [] { NetClient::Instantiate("PlayerShip4", {}, Quaternion::identity()); });
    Pump(0.2);
    const auto ship = [](int) {
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Player"))
            if (go->GetComponent<NetView>()->isNetworked()) return go;
        return static_cast<GameObject*>(nullptr);
    };
    GameObject* own = On(host, [&] { return ship(host); });
    GameObject* copy = On(guest, [&] { return ship(guest); });
    ASSERT_NE(own, nullptr);
    ASSERT_NE(copy, nullptr);
    On(host, [&] {
        EXPECT_FALSE(own->GetComponent<OtherPlayer>()->enabled());
        EXPECT_EQ(own->GetComponent<Health>()->thisTeam, Team::Player);
        EXPECT_EQ(own->layer(), Layers::NameToLayer("Player"));
    });
    On(guest, [&] {
        auto* side = copy->GetComponent<OtherPlayer>();
        EXPECT_TRUE(side->enabled());
        EXPECT_EQ(side->ownerActorNumber, On(host, [] { return NetClient::localActorNumber(); }));
        EXPECT_EQ(copy->GetComponent<Health>()->thisTeam, Team::OtherPlayer);
    });
}

}  // namespace
