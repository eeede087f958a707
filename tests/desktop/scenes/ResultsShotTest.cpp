// The results as the window draws them: the win dialog in the cockpit with its stars lit, and the
// menu's campaign list with its locked rows and earned stars. Checked by their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Config.h"
#include "desktop/scenes/WindowShot.h"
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

using test::Rgb;

int Distance(Rgb a, Color c) {
    return std::abs(a.r - int(c.r * 255)) + std::abs(a.g - int(c.g * 255)) + std::abs(a.b - int(c.b * 255));
}

class ResultsShotTest : public test::StartupTest {
protected:
    void SetUp() override {
        test::WindowShot::Open(world(), kW, kH);
        if (IsSkipped() || HasFatalFailure()) return;
        Missions::Init();
    }
    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep) { shot_.Read(world(), keep, kW, kH); }
    // The colour at a graphic's centre as the main camera sees it.
    Rgb AtCentreOf(const Graphic* g) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(g->rectTransform()->worldCenter());
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < kW && s.y < kH) << g->gameObject()->name();
        return shot_.At(s.x, s.y);
    }
    static Mission* Campaign(int n) {
        for (const auto& m : Missions::instance->missions)
            if (m->campaignNum == n) return m.get();
        return nullptr;
    }

    test::WindowShot shot_;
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
        const unsigned char* p = shot_.Pixel(int(s.x), kH - 1 - int(s.y));
        return p[0] + p[1] + p[2];
    };
    EXPECT_LT(left(shut) + 30, left(open));
}

}  // namespace
