#pragma once
// The lobby's join side: the rooms of the player's friends, quick play (the busiest public room,
// else a new bot room), joining by the six-digit room code typed on the keypad, and bot rooms.
#include <map>
#include <string>
#include <vector>

#include "multiplayer/BotRoom.h"
#include "multiplayer/Multiplayer.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

namespace plat {
class Button;
class InputField;
class Table;
struct RoomInfo;
}  // namespace plat

class JoinMatchGui : public plat::Behaviour {
public:
    KORVANE_COMPONENT(JoinMatchGui)

    static constexpr int kCodeDigits = 6;

    plat::Ref<plat::Button> quickPlayButton, joinWithCodeButton, refreshButton, joinSelectedButton;
    plat::Ref<plat::InputField> codeEdit;
    plat::Ref<plat::Table> table;
    std::vector<std::string> friends;  // platform names
    bool newMatchInfo = true;
    // The room last joined from the menu: quick play passes it over.
    static inline plat::PerWorld<std::string> previouslyJoinedRoom{};

    void OnQuickPlay();
    void OnJoinSelected();
    void PopulateMatchList();
    // 0 to 9 types a digit; any other key takes the last one back.
    void OnKeypadPress(int key);
    void OnJoinUsingCode();
    void OnJoinRandom();
    void CreateBotMatch();

    static bool CreateBotMatch(const BotRoom& room);
    static bool JoinRoom(const std::string& name, const std::string& source);
    bool JoinGame(int minPlayers);
    static std::string GameTypeToString(Multiplayer::GameModes mode);
    // "players/max", the players counting the room's bots when there are more of them.
    static std::string PlayersText(const plat::RoomInfo& room);

    void Start() override;

private:
    void UpdateButtonStates();
    void OnJoinFailed(int cause);
    std::map<std::string, std::string> rowRoom_;  // table row key to room name
    int codeJoin_ = 0;  // the code of a join by code under way
};
