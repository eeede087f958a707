/*
 * Resets, saves and restores the ship's state by copying whole State values between current and
 * saved, so later changes to one do not reach the other.
 */
#include "core/PlayerSaveState.h"

#include "core/Config.h"


void PlayerSaveState::State::Reset() {
    // Must come first: the health below is read from the configured difficulty level.
    Config::Init();
    navCompState = 0;
    activeNavCompTab = 0;
    health = Config::GetDifficultyLevel().playerHealth;
    primaryAmmo = kNoSavedAmmo;
    secondaryAmmo = kNoSavedAmmo;
    activeDamageEffects.reset();
    gazeRotationAboutY = 0;
    primaryWeaponIndex = -1;
    secondaryWeaponIndex = -1;
}

PlayerSaveState::State PlayerSaveState::State::Copy() const {
    return *this;
}

void PlayerSaveState::ResetToDefaults() {
    current->Reset();
    saved->Reset();
}

void PlayerSaveState::ResetToMultiplayerDefaults() {
    ResetToDefaults();
    current->secondaryAmmo = 0;
}

void PlayerSaveState::Save() {
    saved = current->Copy();
}

void PlayerSaveState::RestoreToLastSaved() {
    current = saved->Copy();
}
