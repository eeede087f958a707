// The multiplayer tab of the shipped menu, driven as a player would, against the room service
// in memory: friends' rooms in the list (private ones nowhere), quick play, the keypad, creating
// with settings, and the bot room quick play makes when nothing can be joined.
#include <gtest/gtest.h>

#include "core/UserNotification.h"
#include "multiplayer/BotRoster.h"
#include "multiplayer/JoinMatchGui.h"
#include "multiplayer/MapInfo.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "NetPeerFixture.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Table.h"
#include "support/UiDriver.h"

using plat::NetClient;

namespace {

// The tests click the shipped menu's controls by their scene paths through UiDriver, then read the
// outcome from NetClient, the room table and the timed notifications. Host puts other players'
// rooms on the service first, and OpenTab then loads the menu and waits for the lobby, so the list
// already has something to show. Requests are answered only while time is pumped, which is why a
// click that reaches the service is followed by Pump before anything is checked. Map loads are
// recorded in `loads` instead of being carried out. The name tests at the end need no room.
const std::string kTab = "Menu Canvas/Multiplayer/";
const std::string kJoin = kTab + "Join/";
const std::string kCreate = kTab + "Create/";

class LobbyTest : public test::NetPeerTest {
protected:
    // The loader returns an empty operation, so entering a room only notes the scene's name and
    // the menu stays in place for further checks.
    LobbyTest() {
        plat::PlatformServices::Get().SetFriends({"Wren", "Ash"});
        NetClient::SetSceneLoader([this](const std::string& scene) {
            loads.push_back(scene);
            return std::shared_ptr<plat::AsyncOperation>();
        });
    }
    // Another player, online in the lobby, who makes a room with these settings.
    int Host(const char* nick, bool isPrivate) {
        // Code inside On runs as that peer, so the static NetClient calls there act on the peer's
        // own connection. The host gets a loader that records nothing, which keeps `loads` to the
        // scenes this client was asked for.
        const int p = AddPeer(nick);
        On(p, [&] {
            NetClient::SetSceneLoader([](const std::string&) { return std::shared_ptr<plat::AsyncOperation>(); });
            Manager(p)->GoOnline();
        });
        // The room can be made only once the peer is online, so this wait comes first; the one
        // after CreateRoom lets the service make the room before the caller goes on.
        Pump(0.3);
        On(p, [&] {
            return NetClient::CreateRoom(
                "", NetProtocol::RoomOptions(10, {{NetProtocol::kCreator, std::string(nick)}, {NetProtocol::kMap, std::string("Ice Field")}},
                                             isPrivate));
        });
        Pump(0.3);
        return p;
    }
    // The code is read on the host's side because a private room is in nobody's list; the host
    // must still be in its room.
    int CodeOf(int peer) {
        return On(peer, [] { return RoomProps::Int(NetClient::roomProperties(), NetProtocol::kRoomCode); });
    }
    // ASSERT macros return from the function they stand in, so helpers that use them have to
    // return void. The driver is made after the scene has loaded, since it looks up controls in
    // that world.
    void OpenTab() {
        ASSERT_TRUE(LoadScene("Menu2021", 200));
        Frames(2);
        ui = std::make_unique<test::UiDriver>(world());
        ASSERT_TRUE(ui->Click("Menu Canvas/Multiplayer Tab"));
        Pump(0.6);
        ASSERT_TRUE(manager->InLobby());
    }
    // Counts exact matches of the whole text, so a notice with a different wording counts as none
    // and a repeated one as two.
    static int Notices(const std::string& text) {
        int n = 0;
        for (const auto& t : *UserNotification::timedNotifications) n += t.text == text ? 1 : 0;
        return n;
    }
    // '<' presses the back key and any other character presses the key named after it: "<7" clicks
    // "Key Back", then "Key 7".
    void Keypad(const std::string& keys) {
        for (char k : keys) ASSERT_TRUE(ui->Click(kJoin + (k == '<' ? std::string("Key Back") : "Key " + std::string(1, k))));
    }
    std::string CodeText() { return ui->Get<plat::InputField>(kJoin + "Code")->text(); }

    std::unique_ptr<test::UiDriver> ui;
    std::vector<std::string> loads;
};

TEST_F(LobbyTest, TheListShowsFriendsPublicRoomsAndQuickPlayJoinsOne) {
    const int wren = Host("Wren", false);
    Host("Ash", true);  // a friend's private room: listed to nobody
    // Neither a friend nor private: missing from the table, yet open to quick play.
    Host("Stranger", false);
    OpenTab();
    EXPECT_EQ(ui->TextOf(kTab + "Status"), "Ready");
    auto* table = ui->Get<plat::Table>(kJoin + "Rooms");
    ASSERT_EQ(table->rows().size(), 1u);
    // Mode was not among the options Host gave, and the row still reads Deathmatch; "1/10" is the
    // host alone in a room for ten.
    EXPECT_EQ(table->rows()[0].cells, (std::vector<std::string>{"Wren", "Deathmatch", "", "Ice Field", "1/10"}));

    // Quick play never sees the private room: the public ones only, both with one player.
    ASSERT_TRUE(ui->Click(kJoin + "Quick Play"));
    Pump(0.3);
    ASSERT_TRUE(NetClient::inRoom());
    EXPECT_TRUE(*MultiplayerSceneManager::inMultiplayer);
    // Either public room is a right answer. Wren's is known by its name, read on her side, and the
    // other by its creator.
    EXPECT_TRUE(NetClient::roomName() == On(wren, [] { return NetClient::roomName(); }) ||
                RoomProps::String(NetClient::roomProperties(), NetProtocol::kCreator) == "Stranger");
    EXPECT_EQ(*JoinMatchGui::previouslyJoinedRoom, NetClient::roomName());
    EXPECT_NE(RoomProps::String(NetClient::roomProperties(), NetProtocol::kCreator), "Ash");
}

TEST_F(LobbyTest, TheKeypadTakesSixDigitsAndJoinsAPrivateRoomByItsCode) {
    const int ash = Host("Ash", true);
    const std::string code = std::to_string(CodeOf(ash));
    OpenTab();

    // The seventh key, 6, is refused with a notice and the field keeps the first six.
    Keypad("0123456");
    EXPECT_EQ(CodeText(), "012345");
    EXPECT_EQ(Notices("Room codes are a maximum of 6 digits"), 1);
    // "012345" fills the field but starts with a zero, so as a number it has only five digits, and
    // the join is refused without asking for a room.
    ASSERT_TRUE(ui->Click(kJoin + "Join Code"));
    EXPECT_EQ(Notices("Room code must be 6 digits long"), 1);

    // A code no room has: the server says so.
    Keypad("<<<<<<");
    // The neighbouring number stays six digits long: 123456 gives 123457, while 999999 plus one
    // would need a seventh digit that the keypad refuses, so that case steps down instead.
    const std::string wrong = code == "999999" ? "999998" : std::to_string(std::stoi(code) + 1);
    Keypad(wrong);
    ASSERT_TRUE(ui->Click(kJoin + "Join Code"));
    Pump(0.2);
    EXPECT_EQ(Notices("Room with code " + wrong +
                      " not found. Check that you are connected to the same region as the player who gave you the "
                      "room code."),
              1);
    EXPECT_FALSE(NetClient::inRoom());
    EXPECT_FALSE(*MultiplayerSceneManager::inMultiplayer) << "a refused join leaves no match flag behind";

    // The refused code is still in the field, so six back keys clear it before the right one is
    // typed.
    Keypad("<<<<<<" + code);
    ASSERT_TRUE(ui->Click(kJoin + "Join Code"));
    Pump(0.3);
    ASSERT_TRUE(NetClient::inRoom());
    EXPECT_EQ(RoomProps::String(NetClient::roomProperties(), NetProtocol::kCreator), "Ash");
}

TEST_F(LobbyTest, CreateMakesTheRoomOfTheChosenSettingsAndLoadsItsMap) {
    // This peer is kept to look at the room list from outside once the private room exists.
    const int other = Host("Wren", false);
    OpenTab();
    ASSERT_TRUE(ui->Click(kJoin + "Create Match"));
    ASSERT_TRUE(ui->SelectRow(kCreate + "Mode", 1));  // Team Deathmatch: bots off, friendly fire allowed
    // The maps in the list's order; the third is the shipyard.
    ASSERT_EQ(ui->Get<plat::ListBox>(kCreate + "Map")->items(),
              (std::vector<std::string>{"Brinthorn", "Asteroids", "Shipyard", "Ice Field", "Satellite"}));
    ASSERT_TRUE(ui->SelectRow(kCreate + "Map", 2));
    ASSERT_TRUE(ui->SetSlider(kCreate + "Length", 15));
    ASSERT_TRUE(ui->SetSlider(kCreate + "Players", 3));
    // A click flips the toggle, so the true value expected below also means that it started off.
    ASSERT_TRUE(ui->Click(kCreate + "Friendly Fire"));
    ASSERT_TRUE(ui->Click(kCreate + "Private"));
    ASSERT_TRUE(ui->Click(kCreate + "Create"));
    Pump(0.3);
    ASSERT_TRUE(NetClient::inRoom());
    const auto& p = NetClient::roomProperties();
    EXPECT_EQ(RoomProps::Int(p, NetProtocol::kMode), 1);
    EXPECT_EQ(RoomProps::String(p, NetProtocol::kMap), "Shipyard");
    EXPECT_EQ(RoomProps::Float(p, NetProtocol::kTime), 15.0f);
    EXPECT_TRUE(RoomProps::Bool(p, NetProtocol::kFriendlyFire));
    EXPECT_TRUE(RoomProps::Bool(p, NetProtocol::kPrivate));
    EXPECT_EQ(RoomProps::Int(p, NetProtocol::kBots), 0);
    // 100000 is the smallest six-digit number, so a code never needs a leading zero.
    EXPECT_GE(RoomProps::Int(p, NetProtocol::kRoomCode), 100000);
    EXPECT_EQ(NetClient::roomMaxPlayers(), 3);
    EXPECT_EQ(loads, std::vector<std::string>{"Shipyard"});
    // Private: the other player's lobby never lists it.
    On(other, [] { NetClient::LeaveRoom(); });
    Pump(0.5);
    const std::string mine = NetClient::roomName();
    const auto listed = On(other, [] { return NetClient::roomList(); });
    EXPECT_EQ(listed.size(), 1u) << "its own room, still alive";
    for (const auto& r : listed) EXPECT_NE(r.name, mine);
}

TEST_F(LobbyTest, QuickPlayWithNothingToJoinStartsABotRoomOnItsOwnMap) {
    OpenTab();
    ASSERT_TRUE(ui->Click(kJoin + "Quick Play"));
    Pump(0.3);
    ASSERT_TRUE(NetClient::inRoom());
    const auto& p = NetClient::roomProperties();
    const int bots = RoomProps::Int(p, NetProtocol::kBots);
    // Bot count and room size may each take one of two values, so the test accepts both.
    EXPECT_TRUE(bots == 4 || bots == 5) << bots;
    EXPECT_TRUE(NetClient::roomMaxPlayers() == 10 || NetClient::roomMaxPlayers() == 11);
    const std::string bot = RoomProps::String(p, NetProtocol::kBotName);
    const auto& names = MapInfo::Get().Names();
    EXPECT_NE(std::find(names.begin(), names.end(), bot), names.end()) << bot;
    ASSERT_EQ(loads.size(), 1u);
    // What is loaded is a scene, not a map name, so the room's map goes through SceneOf before the
    // two are compared.
    EXPECT_EQ(loads[0], MapInfo::Get().SceneOf(RoomProps::String(p, NetProtocol::kMap)));
}

TEST(MapInfo, NameFilesReadWholeNamesWhateverTheLineEnds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(MapInfo::ParseNames("Rafe\nPike\n"), (V{"Rafe", "Pike"}));
    EXPECT_EQ(MapInfo::ParseNames("Rafe\r\nPike\r\n"), (V{"Rafe", "Pike"}));
    // Blank and space-only lines give no name, and the last name counts without a line end.
    EXPECT_EQ(MapInfo::ParseNames("Rafe\n\n  \nPike"), (V{"Rafe", "Pike"}));
    EXPECT_EQ(MapInfo::ParseNames(""), V{});
}

}  // namespace

// Bots never share a name while the list has one left: two with one name would be one row of the
// score table and one pilot in the event lines.
TEST_F(LobbyTest, BotNamesRepeatOnlyOnceEveryNameIsTaken) {
    const auto& names = MapInfo::Get().Names();
    // With a single name the loop below could not show that a repeat is avoided.
    ASSERT_GE(names.size(), 2u);
    std::vector<std::string> taken;
    for (size_t i = 0; i < names.size(); ++i) {
        // `taken` grows by one each turn, so the last call has just one free name to find; a plain
        // random pick would soon repeat one.
        const std::string name = BotRoster::RandomName(taken);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), name), 0) << name << " given twice";
        taken.push_back(name);
    }
    // With the whole list taken, the answer must still be a name from it, not an empty one.
    EXPECT_NE(std::find(names.begin(), names.end(), BotRoster::RandomName(taken)), names.end());
}
