/*
 * Keeps a holder's entry in the manager's list in step with its life cycle. Several callbacks lead
 * to Register and Unregister, and the registered flag turns the repeats into no-ops.
 */
#include "cockpit/camera/ViewpointHolder.h"

#include "cockpit/camera/ViewpointManager.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace plat;

void Viewpoint::Holder::Register(plat::TypeRegistry& types) {
    plat::Register<Viewpoint::Holder>(types, [](TypeBuilder<Viewpoint::Holder>& t) {
        t.Field("location", &Viewpoint::Holder::location);
        t.Field("viewpoint", &Viewpoint::Holder::viewpoint);
        t.Field("cam", &Viewpoint::Holder::cam);
    });
}

namespace Viewpoint {

void Holder::Register() {
    // Without a manager the flag stays false, so a later callback or the manager's own Start can
    // try again.
    if (registered || !Manager::instance) return;
    // Must be set before OnAddHolder, which may call Set at once, and Set accepts none but
    // registered holders as candidates.
    registered = true;
    Manager::instance->OnAddHolder(this);
}

void Holder::Unregister() {
    if (!registered || !Manager::instance) return;
    registered = false;
    Manager::instance->OnRemoveHolder(this);
}

}  // namespace Viewpoint
