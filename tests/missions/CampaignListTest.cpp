// The main menu's campaign list on the shipped menu: a row per campaign mission, unlocked up to
// the highest mission reached, with the stars earned at the chosen difficulty; a click on an
// unlocked row starts its mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Config.h"
#include "missions/MissionButtonController.h"
#include "missions/StarRating.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "support/MissionTestSupport.h"
#include "support/UiDriver.h"

namespace {

const std::string kList = "Menu Canvas/Missions/Campaign/";

class CampaignListTest : public test::MissionsTest {
protected:
    void EnterMenu() {
        ASSERT_TRUE(LoadScene("Menu2021", 200));
        NextFrame();  // the panels start
        ui = std::make_unique<test::UiDriver>(world());
    }
    static Mission* Campaign(int n) {
        for (const auto& m : registry().missions)
            if (m->campaignNum == n) return m.get();
        return nullptr;
    }
    static void Earn(int mission, int difficulty, int stars) {
        Config::difficultyIndex = difficulty;
        Campaign(mission)->StoreStarLevel(stars);
    }
    static std::string Row(int n) { return kList + "Mission " + std::to_string(n); }
    // The stars a row shows lit, counted by colour.
    int LitStars(int n) {
        StarRating* r = ui->Find(Row(n)) ? ui->Find(Row(n))->GetComponentInChildren<StarRating>() : nullptr;
        if (!r) return -1;
        int lit = 0;
        for (const auto& s : r->stars) lit += s.get() && s->color == r->starOn ? 1 : 0;
        return lit;
    }
    bool Unlocked(int n) {
        plat::Button* b = ui->Get<plat::Button>(Row(n));
        plat::GameObject* row = ui->Find(Row(n));
        plat::Transform* markAt = row ? row->transform()->Find("Locked") : nullptr;
        plat::GameObject* mark = markAt ? markAt->gameObject() : nullptr;
        EXPECT_NE(mark, nullptr);
        const bool unlocked = b && b->interactable;
        EXPECT_EQ(unlocked, !(mark && mark->activeSelf())) << "mission " << n << ": the mark follows the lock";
        return unlocked;
    }

    std::unique_ptr<test::UiDriver> ui;
};

TEST_F(CampaignListTest, FourteenRowsUnlockedUpToTheHighestMissionWithTheStarsOfTheDifficulty) {
    Config::highestMission = 3;
    Earn(1, 2, 3);
    Earn(2, 2, 2);
    Earn(1, 4, 1);
    Config::difficultyIndex = 2;
    EnterMenu();

    plat::GameObject* list = plat::GameObject::Find("Menu Canvas/Missions/Campaign");
    ASSERT_NE(list, nullptr);
    int n = 0;
    for (plat::Transform* child : list->transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        ++n;
        EXPECT_EQ(child->gameObject()->name(), "Mission " + std::to_string(n)) << "in campaign order";
        EXPECT_EQ(ui->TextOf(Row(n) + "/Label"), Campaign(n)->title);
    }
    EXPECT_EQ(n, 14);
    for (int m = 1; m <= 14; ++m) EXPECT_EQ(Unlocked(m), m <= 3) << m;
    EXPECT_EQ(LitStars(1), 3);
    EXPECT_EQ(LitStars(2), 2);
    EXPECT_EQ(LitStars(3), 0);

    // The difficulty buttons beside the list change its stars at once ...
    ASSERT_TRUE(ui->Click("Menu Canvas/Missions/Difficulty Hardest"));
    EXPECT_EQ(LitStars(1), 1);
    EXPECT_EQ(LitStars(2), 0);
    // ... and a difficulty changed elsewhere shows when the list opens again.
    Config::difficultyIndex = 2;
    ASSERT_TRUE(ui->Click("Menu Canvas/Settings Tab"));
    ASSERT_TRUE(ui->Click("Menu Canvas/Missions Tab"));
    EXPECT_EQ(LitStars(1), 3);
    EXPECT_EQ(LitStars(2), 2);
}

TEST_F(CampaignListTest, AnUnlockedRowStartsItsMissionALockedOneDoesNothing) {
    Config::highestMission = 1;
    EnterMenu();
    ASSERT_TRUE(ui->Click(Row(2))) << "the pointer reaches the locked row";
    Frames(5);
    EXPECT_EQ(registry().currentMission, nullptr);
    ASSERT_TRUE(ui->Click(Row(1)));
    ASSERT_NE(registry().currentMission, nullptr);
    EXPECT_EQ(registry().currentMission->title, "Arriving at Brinthorn");
    EXPECT_TRUE(WaitForScene("Deep Space", 400));
}

TEST_F(CampaignListTest, OpeningTheWholeCampaignIsForDevelopersOnly) {
    Config::highestMission = 1;
    EnterMenu();
    auto* list = ui->Get<MissionButtonController>("Menu Canvas/Missions/Campaign");
    ASSERT_NE(list, nullptr);
    list->OnAllowAllMissions();
    EXPECT_EQ(*Config::highestMission, 1);
    EXPECT_FALSE(Unlocked(2));

    plat::NetClient::SetNickName("KorvaneDevA");
    ASSERT_TRUE(Config::UserIsDeveloper());
    list->OnAllowAllMissions();
    EXPECT_EQ(*Config::highestMission, 14);
    EXPECT_EQ(prefs().GetInt("HighestMission", -1), 14);
    for (int m = 1; m <= 14; ++m) EXPECT_TRUE(Unlocked(m)) << m;
}

}  // namespace
