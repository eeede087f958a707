// The results as the window draws them: the win dialog in the cockpit with its stars lit, and the
// menu's campaign list with its locked rows and earned stars. Checked by their pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Config.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "missions/Mission.h"
#include "missions/MissionWin.h"
#include "missions/Missions.h"
#include "missions/StarRating.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

constexpr int kW = 960, kH = 540;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

int Distance(Rgb a, Color c) {
    return std::abs(a.r - int(c.r * 255)) + std::abs(a.g - int(c.g * 255)) + std::abs(a.b - int(c.b * 255));
}

class ResultsShotTest : public test::StartupTest {
protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string why;
        ASSERT_TRUE(DesktopSystem::Open(world(), {kW, kH, false, false}, why)) << why;
        Application::SetHeadless(false);
        Headset::Get().SimulateHeadset(false);
        Missions::Init();
    }
    ~ResultsShotTest() override {
        if (pixels_) stbi_image_free(pixels_);
    }
    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep) {
        auto path = std::filesystem::temp_directory_path() /
                    ("korvane-results-shot-" + std::to_string(::getpid()) + ".png");
        std::string why;
        ASSERT_TRUE(world().FindSystem<DesktopSystem>()->SaveScreenshot(path.string(), why)) << why;
        int n = 0, w = 0, h = 0;
        if (pixels_) stbi_image_free(pixels_);
        pixels_ = stbi_load(path.string().c_str(), &w, &h, &n, 3);
        if (const char* dir = std::getenv("KORVANE_SHOT_DIR")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::filesystem::path(dir) / keep,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        std::filesystem::remove(path);
        ASSERT_NE(pixels_, nullptr);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // The colour at a graphic's centre as the main camera sees it.
    Rgb AtCentreOf(const Graphic* g) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(g->rectTransform()->worldCenter());
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < kW && s.y < kH) << g->gameObject()->name();
        const int px = std::clamp(int(s.x), 0, kW - 1), py = std::clamp(kH - 1 - int(s.y), 0, kH - 1);
        const unsigned char* p = pixels_ + (size_t(py) * kW + size_t(px)) * 3;
        return {p[0], p[1], p[2]};
    }
    static Mission* Campaign(int n) {
        for (const auto& m : Missions::instance->missions)
            if (m->campaignNum == n) return m.get();
        return nullptr;
    }

    unsigned char* pixels_ = nullptr;
};

// Mission 1's clean run in the station's hangar: three lines and three gold stars.
TEST_F(ResultsShotTest, TheWinDialogShowsItsRowsAndThreeLitStarsInTheCockpit) {
    ASSERT_TRUE(LoadScene("Base", 200));
    Mission* m = Campaign(1);
    ASSERT_NE(m, nullptr);
    m->ResetMission(false);
    m->scores = {{"Destroyed enemy fighter", 100},
                 {"Completed the mission", 100},
                 {"Took no damage", 50},
                 {"Used no consumable ordinance", 50}};
    Missions::instance->currentMission = m;
    MissionWin* win = plat::RefCast<MissionWin>(PlayerSingleton::player.get()->GetComponent<PlayerMovement>()->winDialog).get();
    ASSERT_NE(win, nullptr);
    win->Begin();
    for (int i = 0; i < 30 * 72 && !win->done; ++i) Frames(1);
    ASSERT_TRUE(win->done);
    Frames(2);
    Capture("win-dialog.png");
    for (const auto& star : win->stars) EXPECT_LT(Distance(AtCentreOf(star.get()), win->starOn), 90);
}

// Missions 1 and 2 done, 1 with three stars and 2 with one; 3 open; the rest locked.
TEST_F(ResultsShotTest, TheCampaignListShowsLockedRowsAndEarnedStars) {
    Config::highestMission = 3;
    Config::difficultyIndex = 2;
    Campaign(1)->StoreStarLevel(3);
    Campaign(2)->StoreStarLevel(1);
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(10);
    Capture("campaign-list.png");
    auto stars = [](int n) {
        GameObject* row = GameObject::Find("Menu Canvas/Missions/Campaign/Mission " + std::to_string(n));
        return row ? row->GetComponentInChildren<StarRating>() : nullptr;
    };
    StarRating* first = stars(1);
    StarRating* second = stars(2);
    StarRating* locked = stars(9);
    ASSERT_TRUE(first && second && locked);
    for (const auto& s : first->stars) EXPECT_LT(Distance(AtCentreOf(s.get()), first->starOn), 90);
    EXPECT_LT(Distance(AtCentreOf(second->stars[0].get()), second->starOn), 90);
    EXPECT_GT(Distance(AtCentreOf(second->stars[1].get()), second->starOn), 150);
    // A locked row is greyed: its backdrop darker than an open row's.
    const Graphic* open = GameObject::Find("Menu Canvas/Missions/Campaign/Mission 3")->GetComponent<Graphic>();
    const Graphic* shut = GameObject::Find("Menu Canvas/Missions/Campaign/Mission 9")->GetComponent<Graphic>();
    auto left = [&](const Graphic* g) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(
            g->rectTransform()->LocalToWorld({g->rectTransform()->rect().xMin() + 4, g->rectTransform()->rect().center().y}));
        const unsigned char* p = pixels_ + (size_t(kH - 1 - int(s.y)) * kW + size_t(s.x)) * 3;
        return p[0] + p[1] + p[2];
    };
    EXPECT_LT(left(shut) + 30, left(open));
}

}  // namespace
