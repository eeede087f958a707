/*
 * Shows friends' rooms in a table and sends the join requests: by selected row, by quick play, by
 * random join or by room code. Room data comes from the list NetClient keeps; PopulateMatchList
 * copies it into rows, and rowRoom_ leads from a row back to a room name. A request that is
 * accepted sets inMultiplayer at once, while its failure arrives later through the callbacks
 * hooked up in Start. Quick play and a failed random join both end in a new bot room.
 * UpdateButtonStates runs after each change of connection, list or selection.
 */
#include "multiplayer/JoinMatchGui.h"

#include <algorithm>
#include <charconv>

#include "core/Analytics.h"
#include "core/Config.h"
#include "core/UserNotification.h"
#include "multiplayer/ConnectionManager.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/NetClient.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Table.h"

using plat::NetClient;

namespace {

// Linear search of the properties a room lists; null when the key is absent. The pointer leads
// into the RoomInfo, so it must not outlive it.
const plat::PropertyValue* Listed(const plat::RoomInfo& r, std::string_view key) {
    for (const auto& [k, v] : r.listed)
        if (k == key) return &v;
    return nullptr;
}
// Gives the fallback both for a missing key and for a value of another type, so a room with odd
// properties still gets a row. The type must match exactly: a number stored as float is not found
// as int.
template <class T>
T ListedAs(const plat::RoomInfo& r, std::string_view key, T fallback) {
    const plat::PropertyValue* v = Listed(r, key);
    const T* t = v ? std::get_if<T>(v) : nullptr;
    return t ? *t : fallback;
}

void Notice(plat::Component* owner, const std::string& text) {
    UserNotification::AddTimedNotification(owner, text);
}

}  // namespace

void JoinMatchGui::Register(plat::TypeRegistry& types) {
    plat::Register<JoinMatchGui>(types, [](plat::TypeBuilder<JoinMatchGui>& t) {
        t.Field("quickPlayButton", &JoinMatchGui::quickPlayButton);
        t.Field("joinWithCodeButton", &JoinMatchGui::joinWithCodeButton);
        t.Field("refreshButton", &JoinMatchGui::refreshButton);
        t.Field("joinSelectedButton", &JoinMatchGui::joinSelectedButton);
        t.Field("codeEdit", &JoinMatchGui::codeEdit);
        t.Field("table", &JoinMatchGui::table);
        t.Bind("OnQuickPlay", &JoinMatchGui::OnQuickPlay);
        t.Bind("OnJoinSelected", &JoinMatchGui::OnJoinSelected);
        t.Bind("PopulateMatchList", &JoinMatchGui::PopulateMatchList);
        t.Bind("OnKeypadPress", &JoinMatchGui::OnKeypadPress);
        t.Bind("OnJoinUsingCode", &JoinMatchGui::OnJoinUsingCode);
        t.Bind("OnJoinRandom", &JoinMatchGui::OnJoinRandom);
        // CreateBotMatch is overloaded, so the cast picks the version without arguments.
        t.Bind("CreateBotMatch", static_cast<void (JoinMatchGui::*)()>(&JoinMatchGui::CreateBotMatch));
    });
}

// Any value other than TeamDeathmatch reads as "Deathmatch", including a number from a room's
// listing that is not a known mode.
std::string JoinMatchGui::GameTypeToString(Multiplayer::GameModes mode) {
    return mode == Multiplayer::GameModes::TeamDeathmatch ? "Team Deathmatch" : "Deathmatch";
}

// Takes the larger of players and bots, not their sum, as the bot number is the minimum of
// participants: 2 players, 4 bots and a maximum of 6 give "4/6", and 5 players in the same room
// give "5/6".
std::string JoinMatchGui::PlayersText(const plat::RoomInfo& room) {
    const int bots = ListedAs<int>(room, NetProtocol::kBots, 0);
    return plat::Format("{0}/{1}", std::max(room.playerCount, bots), room.maxPlayers);
}

void JoinMatchGui::Start() {
    plat::Ref<plat::Object> me(this);
    if (ConnectionManager* cm = ConnectionManager::instance)
        cm->OnConnectionStateChanged.Add(me, [this] { UpdateButtonStates(); });
    auto& cb = NetClient::callbacks();
    // A new list fills the table by itself only while the table is empty. Otherwise the rows and
    // the selection stay as they are, and newMatchInfo lets the refresh button light up instead.
    cb.roomListUpdate.Add(me, [this](const std::vector<plat::RoomInfo>&) {
        newMatchInfo = true;
        if (table && table->rows().empty()) PopulateMatchList();
        UpdateButtonStates();
    });
    cb.joinedLobby.Add(me, [this] { UpdateButtonStates(); });
    // Reports failures of joins by name too; OnJoinFailed tells them apart by codeJoin_.
    cb.joinRoomFailed.Add(me, [this](plat::NetFailure f, const std::string&) { OnJoinFailed(int(f)); });
    // With no random room to be had, the player gets a bot room instead.
    cb.joinRandomFailed.Add(me, [](plat::NetFailure, const std::string&) { CreateBotMatch(BotRoom::MakeRandom()); });
    if (table) {
        table->Reset();
        table->AddTextColumn("Creator", plat::TextAlign::Left, {}, 30);
        table->AddTextColumn("Mode", plat::TextAlign::Left, {}, 30);
        table->AddTextColumn("FF", plat::TextAlign::Left, {}, 30);
        table->AddTextColumn("Map", plat::TextAlign::Left, {}, 40);
        table->AddTextColumn("Players/Max", plat::TextAlign::Right, {}, 30);
        table->Initialize();
        table->StartRendering();
        table->onRowSelected.Add(me, [this](const std::string&) { UpdateButtonStates(); });
    }
    if (codeEdit) codeEdit->set_characterLimit(kCodeDigits);
    // Friends are an extra here: if the service throws or answers with an error, that is logged
    // and the rest of the panel works on.
    try {
        plat::PlatformServices::Get().GetLoggedInUserFriends(
            [this, me](const plat::ServiceResult<std::vector<plat::PlatformUser>>& r) {
                // The answer may come after this component is gone, so the reference is tested
                // before any member is touched.
                if (!me.get()) return;
                if (r.isError) {
                    plat::Log::ErrorFormat("Cannot get friend list ({0}): {1}", r.error.code, r.error.message);
                    return;
                }
                friends.clear();
                for (const auto& f : r.value) friends.push_back(f.name);
                // Fills the table again, because rows are filtered by friend name and an earlier
                // fill had no friends to match.
                PopulateMatchList();
            });
    } catch (const std::exception& e) {
        plat::Log::ErrorFormat("Cannot get friend list: {0}", e.what());
    }
    PopulateMatchList();
}

// Rebuilds the rows and rowRoom_ together, so that a key in the table leads to a room. It also
// clears newMatchInfo, which disables the refresh button until the next list arrives.
void JoinMatchGui::PopulateMatchList() {
    newMatchInfo = false;
    if (!table) return;
    table->ClearRows();
    rowRoom_.clear();
    // Developers see every listed room; others see just those whose creator is among their
    // friends.
    const bool everyone = Config::UserIsDeveloper();
    for (const plat::RoomInfo& room : NetClient::roomList()) {
        // The creator is what the room says of itself: good enough to list friends' rooms,
        // never to let anyone in (the server decides that).
        const std::string creator = ListedAs<std::string>(room, NetProtocol::kCreator, "");
        if (!everyone && std::find(friends.begin(), friends.end(), creator) == friends.end()) continue;
        const auto mode = Multiplayer::GameModes(ListedAs<int>(room, NetProtocol::kMode, 0));
        // The random suffix gives a room a fresh key at each rebuild, so a key can't be read as a
        // room name; rowRoom_ holds the way back.
        std::string key = room.name + std::to_string(plat::Random::Range(1, 1000000000));
        rowRoom_[key] = room.name;
        table->AddRow(key, {creator, GameTypeToString(mode), ListedAs<bool>(room, NetProtocol::kFriendlyFire, false) ? "On" : "",
                            ListedAs<std::string>(room, NetProtocol::kMap, ""), PlayersText(room)});
    }
    UpdateButtonStates();
}

// The selected room is looked up in the current list, not in the row, which may be old. The join
// button is on when the room is still listed and has space: 5 of 6 players will do, 6 of 6 will
// not, and a vanished room leaves it off.
void JoinMatchGui::UpdateButtonStates() {
    const bool lobby = ConnectionManager::instance && ConnectionManager::instance->InLobby();
    if (refreshButton) refreshButton->interactable = lobby && newMatchInfo;
    bool selectable = false;
    if (lobby && table) {
        auto it = rowRoom_.find(table->selectedKey());
        if (it != rowRoom_.end()) {
            for (const plat::RoomInfo& room : NetClient::roomList())
                if (room.name == it->second) selectable = room.playerCount < room.maxPlayers;
        }
    }
    if (joinSelectedButton) joinSelectedButton->interactable = selectable;
}

void JoinMatchGui::OnJoinSelected() {
    if (!table) return;
    auto it = rowRoom_.find(table->selectedKey());
    if (it != rowRoom_.end()) JoinRoom(it->second, "selected");
}

// True means the request went out, not that the room was entered. The remembered name and
// inMultiplayer change only then, so a refusal leaves both as they were.
bool JoinMatchGui::JoinRoom(const std::string& name, const std::string& source) {
    if (!NetClient::JoinRoom(name)) return false;
    previouslyJoinedRoom = name;
    MultiplayerSceneManager::inMultiplayer = true;
    Analytics::Report("Join", Analytics::Values{{"room", name}, {"source", source}});
    return true;
}

// Tries the public rooms with at least minPlayers players and a free place, and stops at the first
// accepted request.
bool JoinMatchGui::JoinGame(int minPlayers) {
    std::vector<plat::RoomInfo> rooms = NetClient::roomList();
    // Shuffles a copy of the list from the back, so that players pressing quick play at the same
    // time don't all head for the first fitting room.
    for (size_t i = rooms.size(); i > 1; --i) std::swap(rooms[i - 1], rooms[size_t(plat::Random::Range(0, int(i)))]);
    for (const plat::RoomInfo& room : rooms) {
        // The room last joined from the menu is passed over, so quick play doesn't lead straight
        // back to it.
        if (room.name == *previouslyJoinedRoom || ListedAs<bool>(room, NetProtocol::kPrivate, false)) continue;
        if (room.playerCount < minPlayers || room.playerCount >= room.maxPlayers) continue;
        if (JoinRoom(room.name, plat::Format("Quick{0}", minPlayers))) return true;
    }
    return false;
}

// Lowers the demand step by step to favour fuller rooms: one with 5 of 8 players is passed over at
// 8 and can be taken at 4. The last step accepts empty rooms, and after it a bot room is made.
void JoinMatchGui::OnQuickPlay() {
    for (int min : {8, 4, 1, 0})
        if (JoinGame(min)) return;
    CreateBotMatch(BotRoom::MakeRandom());
}

void JoinMatchGui::OnJoinRandom() {
    if (!NetClient::JoinRandomRoom()) {
        plat::Log::Info("Join random room failed immediately");
    } else {
        MultiplayerSceneManager::inMultiplayer = true;
    }
}

void JoinMatchGui::CreateBotMatch() {
    CreateBotMatch(BotRoom::MakeRandom());
}

bool JoinMatchGui::CreateBotMatch(const BotRoom& botRoom) {
    // Counted before the request, so the report tells how many rooms were listed when the player
    // got a bot room.
    const int roomCount = int(NetClient::roomList().size());
    // Holds the same keys as a room made in CreateMatchGui, plus the bot name. The length is drawn
    // between 5 and 20 minutes, and the room is public, so quick play of other players can find
    // it.
    plat::PropertyTable p{
        {NetProtocol::kCreator, NetClient::nickName()},
        {NetProtocol::kMode, int(botRoom.mode)},
        {NetProtocol::kMap, botRoom.map},
        {NetProtocol::kTime, plat::Random::Range(5.0f, 20.0f)},
        {NetProtocol::kStartTime, int64_t(plat::WallClock::CurrentNow())},
        {NetProtocol::kServerStart, NetProtocol::ServerNowMs()},
        {NetProtocol::kFriendlyFire, botRoom.ff},
        {NetProtocol::kPrivate, false},
        {NetProtocol::kBots, botRoom.botCount},
        {NetProtocol::kBotName, botRoom.name},
    };
    const bool accepted = NetClient::CreateRoom("", NetProtocol::RoomOptions(botRoom.maxPlayers, std::move(p), false));
    if (accepted) {
        MultiplayerSceneManager::inMultiplayer = true;
    } else {
        plat::Log::Info("Create bot room failed immediately");
    }
    Analytics::Report("CreateBot", Analytics::Values{{"map", botRoom.map},
                                                     {"botCount", botRoom.botCount},
                                                     {"maxPlayers", botRoom.maxPlayers},
                                                     {"roomCount", roomCount}});
    return accepted;
}

void JoinMatchGui::OnKeypadPress(int key) {
    if (!codeEdit) return;
    std::string text = codeEdit->text();
    if (key >= 0 && key <= 9) {
        // A digit beyond the sixth is refused with a notice and the text stays. Below that it is
        // appended: "1234" and key 7 give "12347".
        if (text.size() >= size_t(kCodeDigits)) {
            Notice(this, plat::Format("Room codes are a maximum of {0} digits", kCodeDigits));
            return;
        }
        text.push_back(char('0' + key));
    } else if (!text.empty()) {
        text.pop_back();
    }
    codeEdit->set_text(text);
}

void JoinMatchGui::OnJoinUsingCode() {
    const std::string text = codeEdit ? codeEdit->text() : std::string();
    if (text.empty()) return Notice(this, plat::Format("Please enter a {0} digit room code", kCodeDigits));
    int code = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be a number: "12a" stops at the letter and is refused, as is a number
    // too large for an int.
    if (ec != std::errc() || end != text.data() + text.size()) {
        plat::Log::ErrorFormat("Failed to parse room code '{0}' {1}", text, "not a number");
        return Notice(this, plat::Format("Failed to parse room code '{0}'", text));
    }
    // Tests the value, not the length of the text, so a leading zero fails: "012345" is read as
    // 12345 and is refused.
    if (code <= 99999 || code > 999999)
        return Notice(this, plat::Format("Room code must be {0} digits long", kCodeDigits));
    // The server looks the code up, hidden rooms included.
    if (!NetClient::JoinRoomByCode(code)) return;
    // Marks a join by code as under way. Zero can stand for none, because the range check above
    // keeps it from being a valid code.
    codeJoin_ = code;
    MultiplayerSceneManager::inMultiplayer = true;
    Analytics::Report("Join", Analytics::Values{{"room", text}, {"source", std::string("roomcode")}});
}

void JoinMatchGui::OnJoinFailed(int cause) {
    // Failures of other joins end here without a notice.
    if (!codeJoin_) return;
    const int code = codeJoin_;
    // Cleared before the notice, so a later failure of another kind of join is not blamed on this
    // code.
    codeJoin_ = 0;
    switch (plat::NetFailure(cause)) {
        case plat::NetFailure::GameFull:
            return Notice(this, "Room is full");
        case plat::NetFailure::GameDoesNotExist:
            return Notice(this, plat::Format("Room with code {0} not found. Check that you are connected to the same "
                                             "region as the player who gave you the room code.",
                                             code));
        default:
            return Notice(this, "Too many wrong room codes: try again in a minute");
    }
}
