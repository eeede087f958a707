#pragma once
// The player ship's state carried from one mission stage to the next, in memory only.
#include <optional>
#include <string>
#include <vector>

#include "core/WeaponType.h"
#include "platform/engine/PerWorld.h"

class PlayerSaveState {
public:
    class State {
    public:
        // The nav computer's NavCompControl::Position and NavCompController::ActiveTab, by
        // number: the save state sits below the nav computer that reads them.
        int navCompState = 0;      // Open
        int activeNavCompTab = 0;  // Log
        int health = 100;
        int primaryAmmo = kNoSavedAmmo;  // -2: start full
        int secondaryAmmo = kNoSavedAmmo;
        std::optional<std::vector<std::string>> activeDamageEffects;  // absent until first written
        float gazeRotationAboutY = 0;
        int primaryWeaponIndex = -1;  // -1: keep the ship's default fitting
        int secondaryWeaponIndex = -1;

        // Back to the start of a mission; the health comes from the difficulty in force.
        void Reset();
        // A deep copy: the damage-effect list is never shared.
        State Copy() const;
    };

    static inline plat::PerWorld<State> current{};
    static inline plat::PerWorld<State> saved{};
    // While true the ship's components record their changes into `current`.
    static inline plat::PerWorld<bool> persist{true};
    static inline plat::PerWorld<WeaponType> primaryWeaponPreferred{WeaponType::None};  // None: no preference
    static inline plat::PerWorld<WeaponType> secondaryWeaponPreferred{WeaponType::None};

    static void ResetToDefaults();
    // A ship in a match starts without secondary ammunition.
    static void ResetToMultiplayerDefaults();
    static void Save();
    static void RestoreToLastSaved();
};
