#pragma once
// The multiplayer tab: opening it goes online. It shows the connection status, a short log of
// the connection's states, the player count (developers only), the callsign and the region,
// whose change reconnects to the region chosen.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/net/NetClient.h"

namespace plat {
class Button;
class ListBox;
class ScrollView;
class Text;
}  // namespace plat

class MultiplayerGui : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerGui)

    static constexpr int kMaxLineCount = 20;

    plat::Ref<plat::Text> statusText, playerCount, logText;
    plat::Ref<plat::ListBox> regionList;
    plat::Ref<plat::Button> playerNameButton;
    plat::Ref<plat::ScrollView> logView;
    // The tab's two faces: finding a match, and the create-match settings.
    plat::Ref<plat::GameObject> joinPanel, createPanel;

    // 1: the create-match settings; 0: back to finding a match.
    void ShowCreate(int show);
    // The callsign comes from the platform; pressing it does nothing.
    void OnPlayerNameClicked() {}

    static const char* StateName(plat::NetClient::State s);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnConnectionStateChanged();
    void ShowRegion();
    void OnRegionListChanged(const std::string& value);
    void AppendLog(const std::string& line);

    bool settingRegion_ = false;
    bool haveState_ = false;
    plat::NetClient::State lastConnectionState_ = plat::NetClient::State::Disconnected;
    bool lastOffline_ = false;
    int lineCount_ = 0;
    plat::Subscription regionSub_;
};
