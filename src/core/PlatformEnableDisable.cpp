/*
 * Stores the root of the object's tree on waking, and describes the lists to the type registry; no
 * list is walked here.
 */
#include "core/PlatformEnableDisable.h"

#include "platform/engine/data/TypeRegistry.h"

void PlatformEnableDisable::Awake() {
    thisTransformRoot = transform()->root();
}

void PlatformEnableDisable::Register(plat::TypeRegistry& types) {
    plat::Register<PlatformEnableDisable>(types, [](plat::TypeBuilder<PlatformEnableDisable>& t) {
        // The registered name is a string separate from the member, so renaming the member alone
        // leaves the name used for the field unchanged.
        t.Field("gameObjects_enablePC", &PlatformEnableDisable::gameObjects_enablePC);
        t.Field("behaviours_enablePC", &PlatformEnableDisable::behaviours_enablePC);
        t.Field("renderers_enablePC", &PlatformEnableDisable::renderers_enablePC);
        t.Field("gameObjects_disablePC", &PlatformEnableDisable::gameObjects_disablePC);
        t.Field("behaviours_disablePC", &PlatformEnableDisable::behaviours_disablePC);
        t.Field("renderers_disablePC", &PlatformEnableDisable::renderers_disablePC);
    });
}
