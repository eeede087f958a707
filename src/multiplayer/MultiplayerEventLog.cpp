/*
 * Carries match events from the master client to the members' listeners. PublishEvent sends
 * "ReceiveEvent" through the current log's view, and ReceiveEvent checks the value and raises
 * OnEvent. Awake also turns friendly-fire game events into published ones.
 */
#include "multiplayer/MultiplayerEventLog.h"

#include "core/GameEvents.h"
#include "core/MultiplayerCalls.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using namespace plat;

void MultiplayerEventLog::Register(TypeRegistry& types) {
    plat::Register<MultiplayerEventLog>(types, [](TypeBuilder<MultiplayerEventLog>& t) {
        t.Bind("ReceiveEvent", &MultiplayerEventLog::ReceiveEvent);
    });
}

void MultiplayerEventLog::Awake() {
    instance = this;
    GameEvents::Get().friendlyFire.Add(Ref<Object>(this), [this](int shooter, int victim) {
        // A log that has since been replaced stays silent, so one hit isn't published twice.
        if (instance.get() == this) PublishEvent(Multiplayer::Event::FriendlyFire, shooter, victim);
    });
}

void MultiplayerEventLog::OnDestroy() {
    // Cleared only while it still points here, so a log that took over keeps its place.
    if (instance.get() == this) instance = nullptr;
}

void MultiplayerEventLog::PublishEvent(Multiplayer::Event et, int playerID, int other) {
    MultiplayerEventLog* log = instance;
    if (!log || !NetClient::isMasterClient()) return;
    MultiplayerCalls::Send(log->GetComponent<NetView>(), "ReceiveEvent", {int(et), playerID, other});
}

void MultiplayerEventLog::ReceiveEvent(int et, int playerID, int other) {
    NetView* view = GetComponent<NetView>();
    if (view && view->messageInfo().view == view &&
        !MultiplayerCalls::SenderMayCall("ReceiveEvent", view->messageInfo(), {et, playerID, other})) {
        return;
    }
    // The event arrives as a plain integer, and values outside 0 to 6 are dropped before the cast.
    // An event added after FriendlyFire needs this upper bound moved too.
    if (et < int(Multiplayer::Event::Destroyed) || et > int(Multiplayer::Event::FriendlyFire)) return;
    OnEvent.Raise(Multiplayer::Event(et), playerID, other);
}
