/*
 * Polls the control in Update and leaves the recentring itself to the headset, keeping no state of
 * its own.
 */
#include "cockpit/camera/RecenterView.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/xr/Headset.h"

void RecenterView::Register(plat::TypeRegistry& types) {
    plat::Register<RecenterView>(types, [](plat::TypeBuilder<RecenterView>&) {});
}

void RecenterView::Update() {
    if (Config::GetKeyDown(ShipControl::Recentre)) plat::Headset::Get().RecenterPose();
}
