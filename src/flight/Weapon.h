#pragma once
// A gun or launcher on a hardpoint. Only the kinds and the ammunition counts live here so far;
// firing comes with the weapons themselves.
#include "platform/engine/core/Component.h"

class Weapon : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Weapon)

    enum class Type {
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

    static constexpr int INFINITE_AMMO = -1;
    static constexpr int NO_SAVE_AMMO_QTY = -2;

    Type type = Type::Other;
    bool primary = true;
    int ammo = INFINITE_AMMO;     // rounds left
    int maxAmmo = INFINITE_AMMO;  // full load
    bool ready = true;  // may fire now
    float projectileRange = 200;
    float projectileSpeed = 1;
};
