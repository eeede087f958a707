#pragma once
// The lobby's create side: mode, map, length, players, minimum participants (bots), friendly
// fire and private, then a room with those settings; once the server made it, the room's map
// loads for the room.
#include "platform/engine/Essentials.h"

namespace plat {
class Button;
class ListBox;
class Slider;
class Text;
class Toggle;
}  // namespace plat

class CreateMatchGui : public plat::Behaviour {
public:
    KORVANE_COMPONENT(CreateMatchGui)

    static constexpr int kMaxBots = 4;

    plat::Ref<plat::ListBox> typeList;  // index = Multiplayer::GameModes
    plat::Ref<plat::ListBox> mapList;   // map display names
    plat::Ref<plat::Slider> timeSlider, maxPlayersSlider, botsSlider;
    plat::Ref<plat::Text> timeText, maxPlayersText, botsText;
    plat::Ref<plat::Button> createButton;
    plat::Ref<plat::Toggle> ffToggle, privateToggle;

    void OnCreate();
    void OnTimeChanged();
    void OnMaxPlayersChanged();
    void OnBotsChanged();
    void OnGameModeChanged();
    // The scene of the created room's own "map": the room says which map it plays, so a create
    // refused earlier leaves nothing behind.
    static void LoadCreatedRoomsMap();

    void Start() override;

private:
    void OnConnectionStateChanged();
};
