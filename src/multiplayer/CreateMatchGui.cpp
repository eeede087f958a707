/*
 * Fills the create panel's lists, keeps the slider labels and limits in step with the chosen
 * values, and turns the settings into a room request. Start wires the controls and then runs the
 * handlers once by hand, so the panel is right before the player touches it. OnCreate packs the
 * settings into the room's properties and asks the server for a room; it doesn't load a scene.
 * Loading is a later step, LoadCreatedRoomsMap, which reads the map back from the room's own
 * properties. The create button follows the lobby state that ConnectionManager reports.
 */
#include "multiplayer/CreateMatchGui.h"

#include <algorithm>
#include <cmath>

#include "core/Analytics.h"
#include "multiplayer/ConnectionManager.h"
#include "multiplayer/JoinMatchGui.h"
#include "multiplayer/MapInfo.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using plat::NetClient;

void CreateMatchGui::Register(plat::TypeRegistry& types) {
    plat::Register<CreateMatchGui>(types, [](plat::TypeBuilder<CreateMatchGui>& t) {
        t.Field("typeList", &CreateMatchGui::typeList);
        t.Field("mapList", &CreateMatchGui::mapList);
        t.Field("timeSlider", &CreateMatchGui::timeSlider);
        t.Field("timeText", &CreateMatchGui::timeText);
        t.Field("maxPlayersSlider", &CreateMatchGui::maxPlayersSlider);
        t.Field("maxPlayersText", &CreateMatchGui::maxPlayersText);
        t.Field("botsSlider", &CreateMatchGui::botsSlider);
        t.Field("botsText", &CreateMatchGui::botsText);
        t.Field("createButton", &CreateMatchGui::createButton);
        t.Field("ffToggle", &CreateMatchGui::ffToggle);
        t.Field("privateToggle", &CreateMatchGui::privateToggle);
        t.Bind("OnCreate", &CreateMatchGui::OnCreate);
        t.Bind("OnTimeChanged", &CreateMatchGui::OnTimeChanged);
        t.Bind("OnMaxPlayersChanged", &CreateMatchGui::OnMaxPlayersChanged);
        t.Bind("OnBotsChanged", &CreateMatchGui::OnBotsChanged);
    });
}

// Must run once the client is in the created room, since the map name is taken from the current
// room's properties. In offline mode it does nothing, so the offline room of single player keeps
// its scene and inMultiplayer stays as it was.
void CreateMatchGui::LoadCreatedRoomsMap() {
    if (NetClient::offlineMode()) return;
    MultiplayerSceneManager::inMultiplayer = true;
    const std::string map = RoomProps::String(NetClient::roomProperties(), NetProtocol::kMap);
    std::string scene = MapInfo::Get().SceneOf(map);
    // A name that is not in MapInfo gives an empty scene. The first map stands in for it, so the
    // room still gets a level to load.
    if (scene.empty()) {
        plat::Log::ErrorFormat("CreateMatchGui: room map '{0}' is not a map; playing the first one", map);
        scene = MapInfo::Get().MapNames().front().second;
    }
    NetClient::LoadLevel(scene);
}

void CreateMatchGui::Start() {
    plat::Ref<plat::Object> me(this);
    if (typeList) {
        // The item order must match the enum values: OnGameModeChanged and OnCreate use the
        // selected index directly as the GameModes number.
        typeList->SetItems({JoinMatchGui::GameTypeToString(Multiplayer::GameModes::Deathmatch),
                            JoinMatchGui::GameTypeToString(Multiplayer::GameModes::TeamDeathmatch)});
        // Selected without a notification; the direct OnGameModeChanged call at the end of Start
        // applies the first mode once the sliders are set up.
        typeList->SelectIndexWithoutNotify(0);
        typeList->onSelectionChanged.Add(me, [this](plat::ListBox&, bool) { OnGameModeChanged(); });
    }
    if (mapList) {
        std::vector<std::string> maps;
        // The list holds display names, and OnCreate sends the chosen one as the room's map. It is
        // turned into a scene only when the level is loaded.
        for (const auto& [name, scene] : MapInfo::Get().MapNames()) maps.push_back(name);
        mapList->SetItems(std::move(maps));
        mapList->SelectIndexWithoutNotify(0);
    }
    // One handler serves the three sliders because they depend on each other: a new player maximum
    // also moves the limit of the bots slider. Bots come last, so their label is written after
    // that limit is set.
    for (plat::Slider* s : {timeSlider.get(), maxPlayersSlider.get(), botsSlider.get()}) {
        if (s) s->onValueChanged.Add(me, [this](float) {
            OnTimeChanged();
            OnMaxPlayersChanged();
            OnBotsChanged();
        });
    }
    OnTimeChanged();
    OnMaxPlayersChanged();
    OnBotsChanged();
    // The manager may be absent. The direct call below then still runs and leaves the create
    // button disabled.
    if (ConnectionManager* cm = ConnectionManager::instance)
        cm->OnConnectionStateChanged.Add(me, [this] { OnConnectionStateChanged(); });
    OnConnectionStateChanged();
    OnGameModeChanged();
}

void CreateMatchGui::OnConnectionStateChanged() {
    if (createButton) createButton->interactable = ConnectionManager::instance && ConnectionManager::instance->InLobby();
}

void CreateMatchGui::OnTimeChanged() {
    if (timeSlider && timeText) timeText->set_text(plat::Format("{0} min", int(timeSlider->value())));
}

// Caps the bots slider at the smaller of the player maximum and kMaxBots: with 3 players the limit
// is 3 bots, with 10 it is 4.
void CreateMatchGui::OnMaxPlayersChanged() {
    if (!maxPlayersSlider) return;
    if (maxPlayersText) maxPlayersText->set_text(std::to_string(int(maxPlayersSlider->value())));
    if (botsSlider) botsSlider->set_maxValue(std::min(maxPlayersSlider->value(), float(kMaxBots)));
}

void CreateMatchGui::OnBotsChanged() {
    if (botsSlider && botsText) botsText->set_text(std::to_string(int(botsSlider->value())));
}

// Friendly fire can be switched in team mode and bots in plain deathmatch. The control that
// doesn't apply is both locked and reset, because OnCreate reads the values without looking at the
// mode: friendly fire left on would otherwise go into a deathmatch room.
void CreateMatchGui::OnGameModeChanged() {
    const bool team = typeList && typeList->selectedIndex() == int(Multiplayer::GameModes::TeamDeathmatch);
    if (ffToggle) {
        ffToggle->interactable = team;
        if (!team) ffToggle->set_isOn(false);
    }
    if (botsSlider) {
        botsSlider->interactable = !team;
        if (team) botsSlider->set_value(0);
    }
}

void CreateMatchGui::OnCreate() {
    // A negative index, as with nothing selected, becomes 0, the first mode. Each control that is
    // not wired has a default too: the first map, 10 minutes, 6 players, no bots, and both toggles
    // off.
    const int mode = typeList ? std::max(0, typeList->selectedIndex()) : 0;
    const std::string map = mapList ? mapList->selectedValue() : MapInfo::Get().MapNames().front().first;
    const float minutes = timeSlider ? timeSlider->value() : 10.0f;
    const bool ff = ffToggle && ffToggle->isOn();
    const bool isPrivate = privateToggle && privateToggle->isOn();
    const int bots = botsSlider ? int(botsSlider->value()) : 0;
    const int maxPlayers = maxPlayersSlider ? int(maxPlayersSlider->value()) : 6;
    // The value types matter as much as the keys. JoinMatchGui reads mode and bots back as int and
    // the flags as bool, and a value of another type counts as missing there and is replaced by a
    // default.
    plat::PropertyTable p{
        {NetProtocol::kCreator, NetClient::nickName()},
        {NetProtocol::kMode, mode},
        {NetProtocol::kMap, map},
        {NetProtocol::kTime, minutes},
        {NetProtocol::kStartTime, int64_t(plat::WallClock::CurrentNow())},
        {NetProtocol::kServerStart, NetProtocol::ServerNowMs()},
        {NetProtocol::kFriendlyFire, ff},
        {NetProtocol::kPrivate, isPrivate},
        {NetProtocol::kBots, bots},
    };
    // False means the request was refused on the spot. True means only that it was sent; the room
    // exists once the server answers.
    if (!NetClient::CreateRoom("", NetProtocol::RoomOptions(maxPlayers, std::move(p), isPrivate)))
        plat::Log::Info("Create room failed immediately");
    // Reported whether or not the request was accepted. The length goes out as text in whole
    // minutes, so 10.0 becomes "T10".
    Analytics::Report("CreateMP", Analytics::Values{{"mode", JoinMatchGui::GameTypeToString(Multiplayer::GameModes(mode))},
                                                    {"map", map},
                                                    {"time", "T" + std::to_string(int(minutes))},
                                                    {"ff", ff},
                                                    {"private", isPrivate},
                                                    {"botCount", bots},
                                                    {"maxPlayers", maxPlayers}});
}
