#include "multiplayer/MultiplayerScoring.h"

#include "core/GameEvents.h"
#include "flight/Team.h"
#include "core/MultiplayerCalls.h"
#include "platform/engine/Log.h"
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
    MatchRules::current = this;
    GameEvents::Get().shipDied.scoring.Add(Ref<Object>(this), [this](const ShipDeath& d) {
        if (instance.get() == this) OnShipDied(d);
    });
}

void MultiplayerScoring::OnShipDied(const ShipDeath& d) {
    if (d.side == Team::Player && d.ownedHere) {
        if (NetView* view = GetComponent<NetView>()) {
            MultiplayerCalls::Send(view, "AddKill", {d.victimId, d.killer});
        } else {
            Log::Warning("Could not find scoring object to report death to");
        }
    } else if (d.side == Team::OtherPlayer && d.isBot && NetClient::isMasterClient()) {
        AddKill(d.victimId, d.killer);
    }
}

void MultiplayerScoring::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
    if (MatchRules::current.get() == this) MatchRules::current = nullptr;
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
