/*
 * Looks a property up by its key and returns it as a plain value, or the caller's fallback. The
 * five typed readers go through Read; Team and Mode go through Int and then check the number, so a
 * bad value costs a log line and not an exception.
 */
#include "multiplayer/RoomProps.h"

#include "platform/engine/data/Format.h"
#include "platform/engine/Log.h"

template <class T>
T RoomProps::Read(const plat::PropertyTable& t, std::string_view key, T fallback) {
    auto it = t.find(key);
    if (it == t.end()) return fallback;
    // The stored type must match exactly, with no conversion: an int 5 read through Long is logged
    // and gives the fallback.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    plat::Log::Warning(plat::Format("Property \"{0}\" has the wrong type; read as its default", key));
    return fallback;
}

int RoomProps::Int(const plat::PropertyTable& t, std::string_view key, int fallback) {
    return Read<int>(t, key, fallback);
}
int64_t RoomProps::Long(const plat::PropertyTable& t, std::string_view key, int64_t fallback) {
    return Read<int64_t>(t, key, fallback);
}
float RoomProps::Float(const plat::PropertyTable& t, std::string_view key, float fallback) {
    return Read<float>(t, key, fallback);
}
bool RoomProps::Bool(const plat::PropertyTable& t, std::string_view key, bool fallback) {
    return Read<bool>(t, key, fallback);
}
std::string RoomProps::String(const plat::PropertyTable& t, std::string_view key, std::string fallback) {
    return Read<std::string>(t, key, std::move(fallback));
}

Multiplayer::Team RoomProps::Team(const plat::PropertyTable& t, std::string_view key) {
    int v = Int(t, key, 0);
    // ARRAY_COUNT is the first number past the teams, so it is refused as well.
    if (v < 0 || v >= int(Multiplayer::Team::ARRAY_COUNT)) {
        plat::Log::Warning(plat::Format("Property \"{0}\" holds no team ({1})", key, v));
        return Multiplayer::Team::None;
    }
    return Multiplayer::Team(v);
}

Multiplayer::GameModes RoomProps::Mode(const plat::PropertyTable& t, std::string_view key) {
    int v = Int(t, key, 0);
    // Compared with the modes by name, not by range: a new mode reads as Deathmatch until it is
    // added here.
    if (v != int(Multiplayer::GameModes::Deathmatch) && v != int(Multiplayer::GameModes::TeamDeathmatch)) {
        plat::Log::Warning(plat::Format("Property \"{0}\" holds no game mode ({1})", key, v));
        return Multiplayer::GameModes::Deathmatch;
    }
    return Multiplayer::GameModes(v);
}
