#include "multiplayer/MultiplayerScoring.h"

#include "multiplayer/MultiplayerCalls.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using namespace plat;

void MultiplayerScoring::Register(TypeRegistry& types) {
    plat::Register<MultiplayerScoring>(types, [](TypeBuilder<MultiplayerScoring>& t) {
        t.Field("friendlyFire", &MultiplayerScoring::friendlyFire);
        t.Bind("AddKill", &MultiplayerScoring::AddKill);
    });
}

void MultiplayerScoring::Awake() {
    instance = this;
}

void MultiplayerScoring::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

Multiplayer::Team MultiplayerScoring::GetTeam(int playerID) const {
    auto it = playerTeam.find(playerID);
    return it == playerTeam.end() ? Multiplayer::Team::None : it->second;
}

void MultiplayerScoring::AddKill(int victim, int killer) {
    if (!NetClient::isMasterClient()) return;
    NetView* view = GetComponent<NetView>();
    if (view && view->messageInfo().view == view &&
        !MultiplayerCalls::SenderMayCall("AddKill", view->messageInfo(), {victim, killer})) {
        return;
    }
    if (killer != 0 && killer != victim) ++playerScores[killer].kills;
    ++playerScores[victim].deaths;
}
