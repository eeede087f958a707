#pragma once
// What peers of a match agree on: the game version, regions, names, room options and the keys
// of room and player properties.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rng.h"
#include "platform/net/NetClient.h"

class NetProtocol {
public:
    // Clients of other versions never meet.
    static constexpr const char* kGameVersion = "6";

    // The region setting ("US", "Europe", "Asia", "Australia", "Japan") as the server's region
    // name; anything else is no region, which lets the server choose.
    static std::string RegionFor(std::string_view setting);
    static plat::NetClient::ConnectSettings Settings(std::string_view regionSetting, std::string address);

    // The platform user's name, else "Pilot" and a number from 1 to 9998.
    static std::string NickName(std::string_view platformName, plat::Rng& rng);

    // Room creation: no name (the server picks one), players who drop may come back for 10 s,
    // an empty room lives 20 s, and the lobby lists exactly these seven keys in this order.
    static constexpr int kPlayerTtlMs = 10000;
    static constexpr int kEmptyRoomTtlMs = 20000;
    static const std::vector<std::string>& LobbyKeys();
    // The server gives the room its code ("roomcode"); a private room is hidden: not listed, not
    // joined at random, entered by its code only.
    static plat::RoomOptions RoomOptions(int maxPlayers, plat::PropertyTable properties, bool isPrivate = false);

    // Room property keys.
    static constexpr const char* kCreator = "creator";      // string
    static constexpr const char* kRoomCode = "roomcode";    // int, 100000..999998
    static constexpr const char* kMode = "mode";            // int, Multiplayer::GameModes
    static constexpr const char* kMap = "map";              // string
    static constexpr const char* kTime = "time";            // float minutes
    static constexpr const char* kStartTime = "starttime";  // long, Unix seconds
    // long, milliseconds of the server's clock: the start every peer reads against that clock,
    // so a peer's own clock being off moves nobody's end of the match.
    static constexpr const char* kServerStart = "serverstart";
    static int64_t ServerNowMs();
    static constexpr const char* kFriendlyFire = "ff";      // bool
    static constexpr const char* kPrivate = "private";      // bool
    static constexpr const char* kBots = "bots";            // int
    static constexpr const char* kBotName = "botname";      // string, bot rooms only
    // Player property key: int, Multiplayer::Team.
    static constexpr const char* kTeam = "team";
    // "bot <id>" holds a bot's name, "bot <name>" its id, "bot <id> team" its team.
    static std::string BotNameKey(int botId);
    static std::string BotIdKey(std::string_view name);
    static std::string BotTeamKey(int botId);

    static constexpr const char* kIntermissionScene = "IntraMP";
    // The master leaves the intermission for the next map this long after it starts.
    static constexpr float kIntermissionSeconds = 1.0f;
    static constexpr float kBotRoomMatchMinutes = 10.0f;
};
