/*
 * Finds a RandomBlinker on the player at start, then follows the viewpoint manager's holder
 * changes to the blinker of each new ship. The blinker held last is switched off on destruction.
 */
#include "cockpit/radar/RadarFlicker.h"

#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "flight/PlayerSingleton.h"
#include "flight/RandomBlinker.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void RadarFlicker::Start() {
    if (GameObject* player = PlayerSingleton::player.get().get()) {
        blinker = player->GetComponentInChildren<RandomBlinker>(true);
        if (blinker) blinker->set_enabled(true);
    }
    if (Viewpoint::Manager* m = Viewpoint::Manager::instance)
        onHolderChanged = m->OnHolderChanged.Add([this](Viewpoint::Holder* h) { HolderChanged(h); });
}

void RadarFlicker::HolderChanged(Viewpoint::Holder* holder) {
    // No holder means no new ship, so the present blinker is kept.
    if (!holder) return;
    // Searches from the root, as the holder may sit anywhere in the ship's hierarchy; inactive
    // children count too.
    blinker = holder->transform()->root()->gameObject()->GetComponentInChildren<RandomBlinker>(true);
    if (blinker) blinker->set_enabled(enabled());
}

void RadarFlicker::OnDestroy() {
    // The callback captures this, so it is dropped before the object goes.
    onHolderChanged.Reset();
    if (blinker) blinker->set_enabled(false);
}

void RadarFlicker::Register(plat::TypeRegistry& types) {
    plat::Register<RadarFlicker>(types);
}
