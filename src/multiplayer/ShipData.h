#pragma once
// The instantiation data of networked player ships and bot ships. Weapon types travel as ints.
#include <string>

#include "flight/weapons/Weapon.h"
#include "platform/math/Rng.h"
#include "platform/net/NetValue.h"

class ShipData {
public:
    static constexpr const char* kDefaultPlayerShip = "PlayerShip4";
    static constexpr const char* kBotShip = "Gunship_AI";
    static constexpr uint8_t kGroup = 0;

    // [0] preferred primary, [1] preferred secondary.
    static plat::NetArray PlayerShip(Weapon::Type primary, Weapon::Type secondary);
    // [0] primary (AutoCannon, FlakGun, PlasmaBlaster or Other), [1] ImageRecMissile, [2] name, [3] id.
    static plat::NetArray BotShip(Weapon::Type primary, const std::string& name, int botId);
    static Weapon::Type DrawBotPrimary(plat::Rng& rng);

    struct Weapons {
        Weapon::Type primary = Weapon::Type::None;
        Weapon::Type secondary = Weapon::Type::None;
    };
    // The weapon types of either layout; false (logged) on a wrong count, type or value.
    static bool ReadWeapons(const plat::NetArray& data, Weapons& out);
    // A bot's name and id; false when the data is a player ship's (two entries), and false
    // (logged) when it is neither layout or the id is no bot id.
    static bool ReadBot(const plat::NetArray& data, std::string& name, int& botId);
};
