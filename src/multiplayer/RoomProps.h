#pragma once
// Typed reads of room and player properties. A key never written reads as the type's default
// (team None, mode Deathmatch, friendly fire off); a value of another type, which only a faulty
// or hostile peer writes, is logged and read as the default too.
#include <cstdint>
#include <string>
#include <string_view>

#include "multiplayer/Multiplayer.h"
#include "platform/net/PropertyTable.h"

class RoomProps {
public:
    static bool Has(const plat::PropertyTable& t, std::string_view key) { return t.find(key) != t.end(); }
    static int Int(const plat::PropertyTable& t, std::string_view key, int fallback = 0);
    static int64_t Long(const plat::PropertyTable& t, std::string_view key, int64_t fallback = 0);
    static float Float(const plat::PropertyTable& t, std::string_view key, float fallback = 0);
    static bool Bool(const plat::PropertyTable& t, std::string_view key, bool fallback = false);
    static std::string String(const plat::PropertyTable& t, std::string_view key, std::string fallback = {});
    // Enumerations travel as ints; a value outside the enumeration reads as the default.
    static Multiplayer::Team Team(const plat::PropertyTable& t, std::string_view key);
    static Multiplayer::GameModes Mode(const plat::PropertyTable& t, std::string_view key);

private:
    template <class T>
    static T Read(const plat::PropertyTable& t, std::string_view key, T fallback);
};
