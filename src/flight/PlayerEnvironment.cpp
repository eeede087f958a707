/*
 * Loaded data and the hangar triggers all change the environment through set_Environment, which
 * raises the change event when the value really differs.
 */
#include "flight/PlayerEnvironment.h"

#include "flight/station/Hanger.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

using namespace plat;

void PlayerEnvironment::Register(plat::TypeRegistry& types) {
    plat::Register<PlayerEnvironment>(types, [](TypeBuilder<PlayerEnvironment>& t) {
        t.Custom("environment", [](PlayerEnvironment& p, const Json& j, LoadContext& c) {
            PlayerStartLocation e{};
            // A value that cannot be read leaves the environment untouched and reports failure.
            if (!FieldCodec<PlayerStartLocation>::Read(j, e, c)) return false;
            p.set_Environment(e);
            return true;
        });
        t.Field("canDock", &PlayerEnvironment::canDock);
    });
}

void PlayerEnvironment::set_Environment(PlayerStartLocation e) {
    if (e == environment) return;
    environment = e;
    onEnvironmentChanged.Raise(this);
}

void PlayerEnvironment::OnTriggerEnter(Collider& other) {
    // Already being docked ends the entry here, so a second hangar collider cannot start docking
    // again.
    if (!canDock || !other.CompareTag("Hanger") || environment == PlayerStartLocation::Dock) return;
    // The environment changes before the hangar acts, so DockPlayerShip runs with the ship already
    // marked as docked.
    set_Environment(PlayerStartLocation::Dock);
    if (auto* hanger = other.GetComponent<Hanger>()) hanger->DockPlayerShip();
}

void PlayerEnvironment::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Hanger") && environment == PlayerStartLocation::Dock)
        set_Environment(PlayerStartLocation::Space);
}
