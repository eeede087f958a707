/*
 * Checks that the saved and the current player state are separate copies, and what each reset
 * writes into them. Save copies current to saved and RestoreToLastSaved copies it back;
 * ResetToDefaults fills both, while the multiplayer reset leaves saved alone. A reset also depends
 * on Config: it takes the health from the difficulty and runs the start-up if that has not
 * happened yet.
 */
#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "support/StartupFixture.h"

namespace {

using PSS = PlayerSaveState;

class PlayerSaveStateTest : public test::StartupTest {};

TEST_F(PlayerSaveStateTest, SavedAndCurrentNeverShareState) {
    PSS::ResetToDefaults();
    PSS::current->activeDamageEffects = std::vector<std::string>{"Smoke", "Sparks"};
    PSS::current->primaryAmmo = 40;
    PSS::Save();
    PSS::current->activeDamageEffects->push_back("Fire");
    PSS::current->primaryAmmo = 3;
    EXPECT_EQ(PSS::saved->activeDamageEffects->size(), 2u);
    EXPECT_EQ(PSS::saved->primaryAmmo, 40);

    // If a restore handed out saved's own list instead of a copy, the clear below would empty it
    // and the size would be 0, not 2.
    PSS::RestoreToLastSaved();
    PSS::RestoreToLastSaved();
    PSS::current->activeDamageEffects->clear();
    PSS::current->health = 1;
    EXPECT_EQ(PSS::saved->activeDamageEffects->size(), 2u);
    EXPECT_EQ(PSS::saved->health, 100);

    PSS::State copy = PSS::saved->Copy();
    PSS::saved->activeDamageEffects.reset();
    EXPECT_TRUE(copy.activeDamageEffects.has_value());
    EXPECT_FALSE(PSS::saved->Copy().activeDamageEffects.has_value()) << "an absent list stays absent";
}

TEST_F(PlayerSaveStateTest, ResetTakesHealthFromTheDifficultyInForce) {
    // These differ from the defaults, so the checks below pass only if the reset writes the
    // fields.
    PSS::current->navCompState = int(NavCompControl::Position::Closed);
    PSS::current->gazeRotationAboutY = 45;
    PSS::current->secondaryWeaponIndex = 2;
    Config::Init();
    Config::SetDifficulty(4);
    PSS::ResetToDefaults();
    EXPECT_EQ(PSS::current->health, 25);
    EXPECT_EQ(PSS::saved->health, 25);
    EXPECT_EQ(NavCompControl::Position(PSS::current->navCompState), NavCompControl::Position::Open);
    EXPECT_EQ(NavCompController::ActiveTab(PSS::current->activeNavCompTab), NavCompController::ActiveTab::Log);
    EXPECT_EQ(PSS::current->gazeRotationAboutY, 0);
    EXPECT_EQ(PSS::current->secondaryWeaponIndex, -1);
    EXPECT_EQ(PSS::current->primaryAmmo, -2);

    // Only current takes the multiplayer values; saved keeps the -2 from the reset above.
    MultiplayerSceneManager::inMultiplayer = true;
    PSS::ResetToMultiplayerDefaults();
    EXPECT_EQ(PSS::current->health, 100);
    EXPECT_EQ(PSS::current->secondaryAmmo, 0);
    EXPECT_EQ(PSS::saved->secondaryAmmo, -2);
}

TEST_F(PlayerSaveStateTest, ResetRunsTheStartUp) {
    // Were the start-up already done, the check after Reset would prove nothing.
    ASSERT_FALSE(*Config::inited);
    PSS::current->Reset();
    EXPECT_TRUE(*Config::inited);
    EXPECT_EQ(PSS::current->health, 100);
}

}  // namespace
