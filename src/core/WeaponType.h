#pragma once
// The kinds of weapon. Here, below the weapons themselves, so that the save state and the
// mission's allowed weapons name them without the weapon's header.
#include "platform/engine/data/EnumNames.h"

enum class WeaponType {
    AutoCannon = 0,
    ImageRecMissile = 1,
    FlakGun = 2,
    SwarmMissile = 3,
    PlasmaBlaster = 4,
    IonTorpedo = 5,
    Other = 6,
    Laser = 7,
    Mine = 8,
    KineticLance = 9,
    None = 10,  // no preference
};
KORVANE_ENUM_NAMES(WeaponType, "AutoCannon", "ImageRecMissile", "FlakGun", "SwarmMissile", "PlasmaBlaster",
                   "IonTorpedo", "Other", "Laser", "Mine", "KineticLance", "None")

// A saved ammunition count that means "start with a full load".
inline constexpr int kNoSavedAmmo = -2;
