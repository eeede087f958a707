/*
 * Packs a ship's weapons, and a bot's name and id, into the array sent with its creation, and
 * unpacks it again with checks. The number of entries tells the layouts apart: two for a player,
 * four for a bot. Both put the weapons first, so ReadWeapons serves either, while ReadBot also
 * tells whether the ship is a bot.
 */
#include "multiplayer/ShipData.h"

#include "multiplayer/BotIds.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/Log.h"

using plat::NetArray;
using plat::NetValue;

NetArray ShipData::PlayerShip(Weapon::Type primary, Weapon::Type secondary) {
    return {NetValue(int(primary)), NetValue(int(secondary))};
}

NetArray ShipData::BotShip(Weapon::Type primary, const std::string& name, int botId) {
    return {NetValue(int(primary)), NetValue(int(Weapon::Type::ImageRecMissile)), NetValue(name),
            NetValue(botId)};
}

Weapon::Type ShipData::DrawBotPrimary(plat::Rng& rng) {
    static constexpr Weapon::Type kChoices[] = {Weapon::Type::AutoCannon, Weapon::Type::FlakGun,
                                                Weapon::Type::PlasmaBlaster, Weapon::Type::Other};
    // The upper bound is left out, so this draws index 0 to 3; it must follow the length of the
    // list.
    return kChoices[rng.Range(0, 4)];
}

namespace {

bool Refuse(const char* what) {
    plat::Log::Warning(plat::Format("Ship instantiation data refused: {0}", what));
    return false;
}

bool ReadWeaponType(const NetValue& v, Weapon::Type& out) {
    const int* i = v.get<int>();
    // None is accepted and taken as the highest value; a weapon type numbered after it would be
    // refused.
    if (!i || *i < 0 || *i > int(Weapon::Type::None)) return false;
    out = Weapon::Type(*i);
    return true;
}

}  // namespace

bool ShipData::ReadWeapons(const NetArray& data, Weapons& out) {
    if (data.size() != 2 && data.size() != 4) return Refuse("expected two or four entries");
    // Read into a local first, so a refusal leaves the caller's weapons untouched.
    Weapons w;
    if (!ReadWeaponType(data[0], w.primary) || !ReadWeaponType(data[1], w.secondary)) return Refuse("weapon types");
    out = w;
    return true;
}

bool ShipData::ReadBot(const NetArray& data, std::string& name, int& botId) {
    // Two entries are a player's ship and no error, so nothing is logged; three or five are
    // refused below.
    if (data.size() <= 2) return false;
    if (data.size() != 4) return Refuse("a bot's data has four entries");
    const std::string* n = data[2].get<std::string>();
    const int* id = data[3].get<int>();
    if (!n || !id) return Refuse("a bot's name and id");
    if (!BotIds::IsBotId(*id)) return Refuse("not a bot id");
    name = *n;
    botId = *id;
    return true;
}
