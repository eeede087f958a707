// The menu's multiplayer tab in the window, online against a room service in memory: the
// friends' matches in the room list, and the create-match settings. Pictures kept in
// $KORVANE_SHOT_DIR when it is set.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "multiplayer/NetPeerFixture.h"
#include "core/Config.h"
#include "flight/Bot.h"
#include "flight/PlayerSingleton.h"
#include "missions/chatter/MultiplayerCommConsole.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/ScoresPanel.h"
#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/MultiplayerEventGui.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "multiplayer/ScoreGui.h"
#include "multiplayer/MapVoting.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/input/InputState.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/xr/Headset.h"
#include "support/UiDriver.h"

using namespace plat;

namespace {

class MultiplayerTabShotTest : public test::NetPeerTest {
protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string why;
        ASSERT_TRUE(DesktopSystem::Open(world(), {960, 540, false, false}, why)) << why;
        Application::SetHeadless(false);
        Headset::Get().SimulateHeadset(false);
        PlatformServices::Get().SetFriends({"Wren", "Ash"});
    }
    ~MultiplayerTabShotTest() override {
        if (pixels_) stbi_image_free(pixels_);
    }
    void Host(const char* nick, const char* map, int maxPlayers) {
        const int p = AddPeer(nick);
        On(p, [&] {
            NetClient::SetSceneLoader([](const std::string&) { return std::shared_ptr<AsyncOperation>(); });
            Manager(p)->GoOnline();
        });
        Pump(0.3);
        On(p, [&] {
            return NetClient::CreateRoom("", NetProtocol::RoomOptions(maxPlayers, {{NetProtocol::kCreator, std::string(nick)},
                                                                                   {NetProtocol::kMap, std::string(map)},
                                                                                   {NetProtocol::kBots, 3}}));
        });
        Pump(0.3);
    }
    void Capture(const char* keep) {
        auto path = std::filesystem::temp_directory_path() / ("korvane-mp-" + std::to_string(::getpid()) + ".png");
        std::string why;
        ASSERT_TRUE(world().FindSystem<DesktopSystem>()->SaveScreenshot(path.string(), why)) << why;
        if (pixels_) stbi_image_free(pixels_);
        int n = 0;
        pixels_ = stbi_load(path.string().c_str(), &w_, &h_, &n, 3);
        if (const char* dir = std::getenv("KORVANE_SHOT_DIR")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::filesystem::path(dir) / keep,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        std::filesystem::remove(path);
        ASSERT_NE(pixels_, nullptr);
    }
    // Bright pixels (text) in the screen rectangle of a widget.
    int BrightIn(const char* path) {
        GameObject* go = GameObject::Find(path);
        if (!go) return -1;
        auto* rt = go->GetComponent<RectTransform>();
        const Rect r = rt->rect();
        Camera* cam = Camera::main();
        const Vector3 a = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMin(), r.y}));
        const Vector3 b = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMax(), r.y + r.height}));
        int n = 0;
        for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y) {
            for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const unsigned char* p = pixels_ + (size_t(h_ - 1 - y) * size_t(w_) + size_t(x)) * 3;
                n += p[0] + p[1] + p[2] > 500;
            }
        }
        return n;
    }

    unsigned char* pixels_ = nullptr;
    int w_ = 0, h_ = 0;
};

TEST_F(MultiplayerTabShotTest, TheRoomListAndTheCreateMatchSettingsShow) {
    Host("Wren", "Ice Field", 10);
    Host("Ash", "Brinthorn", 6);
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Click("Menu Canvas/Multiplayer Tab"));
    Pump(0.6);
    ASSERT_EQ(ui.Get<Table>("Menu Canvas/Multiplayer/Join/Rooms")->rows().size(), 2u);
    Frames(2);
    Capture("mp-tab.png");
    const int empty = BrightIn("Menu Canvas/Multiplayer/Join/Rooms");
    EXPECT_GT(empty, 200) << "the two rows and the header";

    ASSERT_TRUE(ui.Click("Menu Canvas/Multiplayer/Join/Create Match"));
    Frames(2);
    Capture("mp-create.png");
    EXPECT_EQ(BrightIn("Menu Canvas/Multiplayer/Join/Rooms"), -1) << "the room list makes way";
    EXPECT_GT(BrightIn("Menu Canvas/Multiplayer/Create/Map"), 100) << "the map names";
}

// A player in a match before launching: the countdown, the room code and the vote for the next
// map, over the ice field.
TEST_F(MultiplayerTabShotTest, TheSpectatorViewShowsTheCountdownAndTheVote) {
    manager->GoOnline();
    Pump(0.3);
    NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
    ASSERT_TRUE(NetClient::CreateRoom("", NetProtocol::RoomOptions(4, {{NetProtocol::kMap, std::string("Ice Field")},
                                                                       {NetProtocol::kTime, 7.5f},
                                                                       {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}})));
    for (int i = 0; i < 300 && !MultiplayerSceneManager::instance; ++i) Pump(0.05);
    ASSERT_NE(MultiplayerSceneManager::instance, nullptr);
    Pump(0.1);  // the vote table starts
    MultiplayerSceneManager::instance->GetComponent<MapVoting>()->Vote("Asteroids");
    Pump(1.0);
    Capture("mp-spectator.png");
    // The panel sits in the middle of the screen: light text on it where the vote table is.
    int bright = 0;
    for (int y = h_ / 2 - 60; y < h_ / 2 + 60; ++y)
        for (int x = w_ / 2 - 140; x < w_ / 2 + 140; ++x) {
            const unsigned char* px = pixels_ + (size_t(y) * size_t(w_) + size_t(x)) * 3;
            bright += px[0] + px[1] + px[2] > 500;
        }
    EXPECT_GT(bright, 200) << "the maps and their votes";
    ASSERT_NE(Camera::main(), nullptr) << "the spectator's camera";
    EXPECT_EQ(MultiplayerSceneManager::instance->GetComponent<MapVoting>()->votesByMap.at("Asteroids"), 1);
}

// Each match map as a player first sees it: the spectator view, where the map must show round
// the match panel and not only stars, and then the view from a spawn point after launching,
// which must face the map.
struct MatchMap {
    const char* name;    // display name
    Vector3 centre;      // the middle of what is to be seen
};

class MatchMapShotTest : public MultiplayerTabShotTest, public ::testing::WithParamInterface<MatchMap> {
protected:
    // Lit pixels (the map, not the near-black sky and its stars) outside the panel in the middle.
    int LitAroundThePanel() const {
        const int half = h_ * 170 / 540;
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (std::abs(x - w_ / 2) < half && std::abs(y - h_ / 2) < half) continue;
                const unsigned char* px = pixels_ + (size_t(y) * size_t(w_) + size_t(x)) * 3;
                n += px[0] + px[1] + px[2] > 90;
            }
        return n;
    }
    static bool InView(Vector3 p) {
        const Camera* cam = Camera::main();
        const Vector3 s = cam->WorldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < float(cam->pixelWidth) && s.y < float(cam->pixelHeight);
    }
};

TEST_P(MatchMapShotTest, TheSpectatorViewAndASpawnPointShowTheMap) {
    const MatchMap map = GetParam();
    std::string file(map.name);
    for (char& c : file) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    manager->GoOnline();
    Pump(0.3);
    NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
    ASSERT_TRUE(NetClient::CreateRoom("", NetProtocol::RoomOptions(4, {{NetProtocol::kMap, std::string(map.name)},
                                                                       {NetProtocol::kTime, 7.5f},
                                                                       {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}})));
    for (int i = 0; i < 300 && !MultiplayerSceneManager::instance; ++i) Pump(0.05);
    ASSERT_NE(MultiplayerSceneManager::instance, nullptr);
    Pump(0.5);
    Capture(("mp-spectator-" + file + ".png").c_str());
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_TRUE(InView(map.centre)) << "the spectator looks at the map";
    // Stars alone light a few hundred pixels; the map lights thousands.
    EXPECT_GT(LitAroundThePanel(), w_ * h_ / 150) << "the map round the panel";

    // Every spawn point faces the map (its middle well inside the 45 degrees either side of a
    // launched ship's view) and has nothing solid within 100 m.
    const auto spawns = GameObject::FindGameObjectsWithTag("PlayerSpawn_Multiplayer");
    ASSERT_EQ(spawns.size(), 8u);
    for (GameObject* spawn : spawns) {
        const Transform* t = spawn->transform();
        EXPECT_LT(Vector3::Angle(t->forward(), map.centre - t->position()), 30.0f) << spawn->name();
        EXPECT_TRUE(Physics::OverlapSphere(t->position(), 100).empty()) << spawn->name();
    }

    MultiplayerSceneManager::instance->DoSpawn();
    Pump(0.5);
    Capture(("mp-spawn-" + file + ".png").c_str());
    ASSERT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_TRUE(InView(map.centre)) << "a launched ship faces the map";
}

INSTANTIATE_TEST_SUITE_P(Maps, MatchMapShotTest,
                         ::testing::Values(MatchMap{"Brinthorn", {0, 0, 300}}, MatchMap{"Asteroids", {100, 250, 2100}},
                                           MatchMap{"Shipyard", {0, 0, 0}}, MatchMap{"Ice Field", {0, 0, 3000}},
                                           MatchMap{"Satellite", {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<MatchMap>& i) {
                             std::string n(i.param.name);
                             std::erase(n, ' ');
                             return n;
                         });

// A team match with bots, after a few kills: the spectator view's score table (team rows, then
// pilots in their team's colours) and event lines, then the nav computer's Scores tab after
// launching.
class MatchScoresShotTest : public MultiplayerTabShotTest {
protected:
    // Pixels of a colour family in a rectangle of the spectator panel's 1280 x 720 reference
    // screen (centre and size; y up), which fills the window.
    template <class F>
    int PixelsIn(float cx, float cy, float rw, float rh, F test) {
        const float sx = float(w_) / 1280, sy = float(h_) / 720;
        int n = 0;
        for (int y = int((360 - cy - rh / 2) * sy); y < int((360 - cy + rh / 2) * sy); ++y)
            for (int x = int((640 + cx - rw / 2) * sx); x < int((640 + cx + rw / 2) * sx); ++x) {
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const unsigned char* p = pixels_ + (size_t(y) * size_t(w_) + size_t(x)) * 3;
                n += test(int(p[0]), int(p[1]), int(p[2]));
            }
        return n;
    }
    static bool Orange(int r, int g, int b) { return r > 180 && g > 60 && g < 170 && b < 60; }
    static bool TeamColour(int r, int g, int b) {
        return (r > 180 && g < 50 && b < 50) || (b > 180 && r > 60 && r < 140 && g > 60 && g < 140);
    }
};

TEST_F(MatchScoresShotTest, TheScoreTableAndTheScoresTabShowTeamsAndPilotsInTheirColours) {
    Config::voicePushToTalk = false;  // an open microphone: the tab offers whom it talks to
    manager->GoOnline();
    Pump(0.3);
    NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
    ASSERT_TRUE(NetClient::CreateRoom("", NetProtocol::RoomOptions(
                                              6, {{NetProtocol::kMap, std::string("Ice Field")},
                                                  {NetProtocol::kMode, int(Multiplayer::GameModes::TeamDeathmatch)},
                                                  {NetProtocol::kBots, 4},
                                                  {NetProtocol::kTime, 7.5f},
                                                  {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}})));
    for (int i = 0; i < 300 && !MultiplayerScoring::instance; ++i) Pump(0.05);
    ASSERT_NE(MultiplayerScoring::instance, nullptr);
    Pump(0.5);
    MultiplayerScoring& s = *MultiplayerScoring::instance.get();
    const auto bots = FindObjectsOfType<Bot>();
    ASSERT_EQ(bots.size(), 3u);
    const int me = NetClient::localActorNumber();
    s.AddKill(bots[0]->id, me);
    s.AddKill(bots[1]->id, me);
    s.AddKill(me, bots[2]->id);
    s.AddKill(bots[2]->id, 0);
    Pump(1.2);  // the table redraws on the notification and a second after it shows
    auto* gui = FindObjectOfType<ScoreGui>();
    ASSERT_NE(gui, nullptr);
    // On a busy machine the last kill's notification may come some frames later.
    for (int i = 0; i < 100 && gui->table->rows().size() != 6u; ++i) Pump(0.05);
    Pump(0.1);
    Capture("mp-score-table.png");
    // Two team rows and four pilots.
    ASSERT_EQ(gui->table->rows().size(), 6u);
    EXPECT_EQ(gui->table->rows()[2].cells, (std::vector<std::string>{NetClient::nickName(), "2", "1"}));
    EXPECT_GT(PixelsIn(-425, 30, 380, 340, Orange), 100) << "the bots' rows, on no team";
    EXPECT_GT(PixelsIn(-425, 30, 380, 340, TeamColour), 100) << "the team rows and this player's row";
    auto* events = FindObjectOfType<MultiplayerEventGui>();
    ASSERT_NE(events, nullptr);
    EXPECT_GT(PixelsIn(425, 125, 380, 150, [](int r, int g, int b) { return r + g + b > 500; }), 300)
        << "the event lines";

    // Launched, the nav computer opens on its Scores tab.
    MultiplayerSceneManager::instance->DoSpawn();
    Pump(0.5);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* arm = ship->GetComponentInChildren<NavCompControl>(true);
    ASSERT_NE(arm, nullptr);
    const KeyCode key = Config::JoystickButton(0, 9);
    InputState::SetKey(key, true);
    Frames(1);
    InputState::SetKey(key, false);
    Frames(80);
    ASSERT_TRUE(arm->navCompActive);
    auto* panel = ship->GetComponentInChildren<ScoresPanel>();
    ASSERT_NE(panel, nullptr) << "the Scores tab is the one shown";
    Capture("mp-scores-tab.png");
    ASSERT_TRUE(panel->playerScoresLeft && panel->playerScoresRight);
    // In team mode the left list holds Blue's pilots, the right everyone else.
    const size_t blue = s.myTeam == Multiplayer::Team::Blue ? 1 : 0;
    auto lines = [](const Text* t) { return size_t(std::count(t->text().begin(), t->text().end(), '\n')) / 2; };
    EXPECT_EQ(lines(panel->playerScoresLeft.get()), blue);
    EXPECT_EQ(lines(panel->playerScoresRight.get()), 4 - blue);
    EXPECT_NE(panel->teamScores->text().find(MultiplayerText::RtfColourForTeam(s.myTeam) +
                                             MultiplayerText::TeamName(s.myTeam)),
              std::string::npos);
    // The voice toggles, talk-to-all on (the picture shows them between the room code and the columns).
    ASSERT_TRUE(panel->voiceChannelsParent && panel->talkToAll && panel->talkToTeam);
    EXPECT_TRUE(panel->voiceChannelsParent->activeInHierarchy());
    EXPECT_TRUE(panel->talkToAll->isOn());
    EXPECT_FALSE(panel->talkToTeam->isOn());
    // The cockpit's comm console shows this pilot's numbers in place of the radio.
    auto* comm = ship->GetComponentInChildren<MultiplayerCommConsole>(true);
    ASSERT_TRUE(comm && comm->leftText);
    EXPECT_NE(comm->leftText->text().find("\nKills 2\nDeaths 1\n"), std::string::npos) << comm->leftText->text();
}

}  // namespace
