/*
 * Labels a map place with its display name, else its kind's enum name, else nothing.
 */
#include "missions/navcomp/SolarSystemLocation.h"

std::string SolarSystemLocation::GetDisplayName() const {
    if (!displayName.empty()) return displayName;
    const auto names = EnumNamesOf(EnemyType{});
    const auto i = size_t(enemyType);
    return i < names.size() ? std::string(names[i]) : std::string();
}
