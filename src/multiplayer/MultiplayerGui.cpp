/*
 * Runs the multiplayer tab. Enabling it goes online if needed and restarts the log; Update then
 * polls the client's state and logs each change, while OnConnectionStateChanged keeps the status
 * line current. The region list works both ways: ShowRegion writes the configured region into it,
 * and a player's choice goes through OnRegionListChanged to Config and a reconnect.
 */
#include "multiplayer/MultiplayerGui.h"

#include <ctime>

#include "core/Analytics.h"
#include "core/Config.h"
#include "multiplayer/ConnectionManager.h"
#include "multiplayer/CreateMatchGui.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

using plat::NetClient;

void MultiplayerGui::Register(plat::TypeRegistry& types) {
    plat::Register<MultiplayerGui>(types, [](plat::TypeBuilder<MultiplayerGui>& t) {
        t.Field("statusText", &MultiplayerGui::statusText);
        t.Field("playerCount", &MultiplayerGui::playerCount);
        t.Field("logText", &MultiplayerGui::logText);
        t.Field("regionList", &MultiplayerGui::regionList);
        t.Field("playerNameButton", &MultiplayerGui::playerNameButton);
        t.Field("logView", &MultiplayerGui::logView);
        t.Field("joinPanel", &MultiplayerGui::joinPanel);
        t.Field("createPanel", &MultiplayerGui::createPanel);
        t.Bind("ShowCreate", &MultiplayerGui::ShowCreate);
        t.Bind("OnPlayerNameClicked", &MultiplayerGui::OnPlayerNameClicked);
    });
}

const char* MultiplayerGui::StateName(NetClient::State s) {
    switch (s) {
        case NetClient::State::Disconnected: return "Disconnected";
        case NetClient::State::Connecting: return "Connecting";
        case NetClient::State::ConnectedToMaster: return "ConnectedToMaster";
        case NetClient::State::Joining: return "Joining";
        // The log and status line call this state "Joined", unlike the enumerator's name. The
        // switch has no default, so a compiler that checks enum switches can point out a state
        // added later.
        case NetClient::State::InRoom: return "Joined";
    }
    return "";
}

void MultiplayerGui::Awake() {
    Config::Init();
    // Whoever in the tab asked for the room (the create panel, quick play's bot room), its map
    // loads once the server made it.
    NetClient::callbacks().createdRoom.Add(plat::Ref<plat::Object>(this), [] { CreateMatchGui::LoadCreatedRoomsMap(); });
    auto showRegion = [this] { ShowRegion(); };
    // The region is shown again at both stages of connecting, so the list follows Config::region
    // if it changed on the way.
    NetClient::callbacks().connectedToMaster.Add(plat::Ref<plat::Object>(this), showRegion);
    NetClient::callbacks().joinedLobby.Add(plat::Ref<plat::Object>(this), showRegion);
}

void MultiplayerGui::Start() {
    if (ConnectionManager* cm = ConnectionManager::instance)
        cm->OnConnectionStateChanged.Add(plat::Ref<plat::Object>(this), [this] { OnConnectionStateChanged(); });
    // Called once by hand, because the subscription reports later changes but not the state at
    // this moment.
    OnConnectionStateChanged();
    if (playerNameButton) {
        if (auto* label = playerNameButton->GetComponentInChildren<plat::Text>()) label->set_text("Callsign: " + NetClient::nickName());
    }
    if (playerCount) playerCount->gameObject()->SetActive(Config::UserIsDeveloper());
}

void MultiplayerGui::OnEnable() {
    if (statusText) statusText->set_text("Connecting...");
    if (logText) logText->set_text("");
    lineCount_ = 0;
    // Makes the next Update log the current state even if it is the same as before the tab was
    // closed, since the log has just been emptied.
    haveState_ = false;
    if (ConnectionManager* cm = ConnectionManager::instance) {
        if (cm->online()) {
            plat::Log::Info("Already online");
            ShowRegion();
        } else {
            cm->GoOnline();
        }
    }
    const std::time_t now = std::time_t(plat::WallClock::CurrentNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Reports the hour of the day in UTC, padded to two digits: seven in the morning becomes
    // "H07".
    Analytics::Report("MP", Analytics::Values{{"Hour", plat::Format("H{0:00}", utc.tm_hour)}});
    if (regionList)
        regionSub_ = regionList->onSelectionChanged.Add([this](plat::ListBox& l, bool) { OnRegionListChanged(l.selectedValue()); });
}

void MultiplayerGui::ShowCreate(int show) {
    // The two panels get opposite states, so one shows at a time; any value other than 0 means the
    // create panel.
    if (joinPanel) joinPanel->SetActive(show == 0);
    if (createPanel) createPanel->SetActive(show != 0);
}

void MultiplayerGui::OnDisable() {
    regionSub_ = {};
}

void MultiplayerGui::Update() {
    const NetClient::State s = NetClient::state();
    const bool offline = NetClient::offlineMode();
    // Offline mode is compared separately, as it can change while the state stays the same.
    if (!haveState_ || s != lastConnectionState_ || offline != lastOffline_) {
        haveState_ = true;
        lastConnectionState_ = s;
        lastOffline_ = offline;
        AppendLog(offline ? "Offline" : StateName(s));
    }
}

void MultiplayerGui::AppendLog(const std::string& line) {
    if (!logText) return;
    std::string text = logText->text();
    // lineCount_ counts the lines appended since the tab was enabled and isn't lowered when one is
    // cut. Once it is past the limit, each new line therefore removes exactly one old line and the
    // length stays constant.
    if (lineCount_ > kMaxLineCount) {
        const size_t nl = text.find('\n');
        text = nl == std::string::npos ? std::string() : text.substr(nl + 1);
    }
    text += line + "\n";
    ++lineCount_;
    logText->set_text(text);
    // Scrolls to the bottom, where the newest line is.
    if (logView) logView->set_verticalNormalizedPosition(0);
}

void MultiplayerGui::OnConnectionStateChanged() {
    if (!statusText) return;
    if (NetClient::offlineMode()) {
        statusText->set_text("Offline");
    } else if (NetClient::inLobby()) {
        // The lobby is tested before the plain state, so the player reads "Ready" there and not
        // the state's name.
        statusText->set_text("Ready");
    } else {
        statusText->set_text(StateName(NetClient::state()));
    }
}

void MultiplayerGui::ShowRegion() {
    if (!regionList) return;
    // While this is set, OnRegionListChanged ignores calls, so showing the configured region can't
    // be taken for a choice and cause a reconnect.
    settingRegion_ = true;
    regionList->SelectValueWithoutNotify(*Config::region);
    settingRegion_ = false;
}

void MultiplayerGui::OnRegionListChanged(const std::string& value) {
    if (settingRegion_ || value.empty() || value == *Config::region) return;
    plat::Log::Info("Switched region from " + *Config::region + " to " + value);
    // Stored before Reconnect, so that the new connection is made with the region just chosen.
    Config::SetRegion(value);
    if (ConnectionManager* cm = ConnectionManager::instance) cm->Reconnect();
}
