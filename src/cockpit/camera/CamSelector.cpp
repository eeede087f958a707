/*
 * Reads the headset state once, in Awake, and sets two components to opposite states; a later
 * change of VR mode is not followed.
 */
#include "cockpit/camera/CamSelector.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/xr/Headset.h"

using namespace plat;

void CamSelector::Register(plat::TypeRegistry& types) {
    plat::Register<CamSelector>(types, [](TypeBuilder<CamSelector>& t) {
        t.Field("flatScreenBrain", &CamSelector::flatScreenBrain);
        t.Field("vrRig", &CamSelector::vrRig);
    });
}

void CamSelector::Awake() {
    const bool vr = Headset::Get().isVrEnabled();
    // An unset reference is skipped.
    if (Behaviour* b = flatScreenBrain.get()) b->set_enabled(!vr);
    if (Behaviour* b = vrRig.get()) b->set_enabled(vr);
}
