/*
 * Raises one event when a Ready drive enters the trigger of an open hyper gate, and ignores every
 * other contact.
 */
#include "flight/drives/HyperDrive.h"

#include "core/GameEvents.h"
#include "flight/drives/HyperGateController.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

void HyperDrive::Register(plat::TypeRegistry& types) {
    plat::Register<HyperDrive>(
        types, [](plat::TypeBuilder<HyperDrive>& t) { t.Field("state", &HyperDrive::state); });
}

void HyperDrive::OnTriggerEnter(plat::Collider& other) {
    if (!other.CompareTag("HyperGate") || state != EngineState::Ready) return;
    const HyperGateController* gate = other.GetComponentInParent<HyperGateController>(true);
    if (!gate) {
        // Bad scene data: the trigger is not part of a gate.
        plat::Log::Error("Hyper gate trigger '" + other.gameObject()->name() + "' has no HyperGateController");
        return;
    }
    if (!gate->isOpen) return;
    // The drive's own state is not changed here, so another entry while it is still Ready raises
    // the event again.
    GameEvents::Get().hyperEntered.Raise(this);
}
