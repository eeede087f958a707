// The menu's multiplayer tab in the window, online against a room service in memory: the
// friends' matches in the room list, and the create-match settings. Pictures kept in
// $KORVANE_SHOT_DIR when it is set.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "multiplayer/NetPeerFixture.h"
#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/MapVoting.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Table.h"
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

}  // namespace
