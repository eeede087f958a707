/*
 * Switches two of its four object lists once, at Awake, by whether VR is enabled at that moment.
 */
#include "core/EnableDisableVR.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/xr/Headset.h"

namespace {

// Skips references that do not resolve to an object.
void SetAll(const std::vector<plat::Ref<plat::GameObject>>& list, bool active) {
    for (auto& obj : list) {
        if (plat::GameObject* go = obj.get()) go->SetActive(active);
    }
}
}  // namespace

void EnableDisableVR::Awake() {
    bool vr = plat::Headset::Get().isVrEnabled();
    // Enabling comes first, so an object in both lists of the chosen mode ends up inactive.
    SetAll(vr ? enableIfVR : enableIfNonVR, true);
    SetAll(vr ? disableIfVR : disableIfNonVR, false);
}

void EnableDisableVR::Register(plat::TypeRegistry& types) {
    plat::Register<EnableDisableVR>(types, [](plat::TypeBuilder<EnableDisableVR>& t) {
        t.Field("enableIfVR", &EnableDisableVR::enableIfVR);
        t.Field("disableIfVR", &EnableDisableVR::disableIfVR);
        t.Field("enableIfNonVR", &EnableDisableVR::enableIfNonVR);
        t.Field("disableIfNonVR", &EnableDisableVR::disableIfNonVR);
    });
}
