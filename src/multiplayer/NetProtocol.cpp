/*
 * Builds the strings and option sets with which peers and the server find each other. Settings
 * feeds a connection and uses RegionFor; RoomOptions feeds room creation and uses LobbyKeys. The
 * functions keep no state apart from the key list, which is built once. Changing a spelling here
 * cuts a client off from peers that still use the old one.
 */
#include "multiplayer/NetProtocol.h"

std::string NetProtocol::RegionFor(std::string_view setting) {
    if (setting == "US") return "us";
    if (setting == "Europe") return "eu";
    if (setting == "Asia") return "asia";
    if (setting == "Australia") return "au";
    if (setting == "Japan") return "jp";
    return "";
}

plat::NetClient::ConnectSettings NetProtocol::Settings(std::string_view regionSetting, std::string address) {
    return {kGameVersion, RegionFor(regionSetting), std::move(address)};
}

// Range leaves out its upper bound, so the highest number drawn is 9998.
std::string NetProtocol::NickName(std::string_view platformName, plat::Rng& rng) {
    if (!platformName.empty()) return std::string(platformName);
    return "Pilot" + std::to_string(rng.Range(1, 9999));
}

const std::vector<std::string>& NetProtocol::LobbyKeys() {
    static const std::vector<std::string> keys{kCreator,      kRoomCode, kMode, kMap,
                                               kFriendlyFire, kPrivate,  kBots};
    return keys;
}

plat::RoomOptions NetProtocol::RoomOptions(int maxPlayers, plat::PropertyTable properties, bool isPrivate) {
    plat::RoomOptions o;
    o.codeProperty = kRoomCode;
    o.isVisible = !isPrivate;
    o.maxPlayers = maxPlayers;
    o.playerTtlMs = kPlayerTtlMs;
    o.emptyRoomTtlMs = kEmptyRoomTtlMs;
    o.customProperties = std::move(properties);
    o.lobbyProperties = LobbyKeys();
    return o;
}

int64_t NetProtocol::ServerNowMs() {
    // Multiplied before the cast, so the milliseconds survive: 12.3456 s gives 12345, the rest cut
    // off.
    return int64_t(plat::NetClient::serverTime() * 1000.0);
}

std::string NetProtocol::BotNameKey(int botId) {
    return "bot " + std::to_string(botId);
}

// The reverse of BotNameKey: for bot 3 called Ace, "bot 3" holds Ace and "bot Ace" holds 3.
std::string NetProtocol::BotIdKey(std::string_view name) {
    return "bot " + std::string(name);
}

std::string NetProtocol::BotTeamKey(int botId) {
    return "bot " + std::to_string(botId) + " team";
}
