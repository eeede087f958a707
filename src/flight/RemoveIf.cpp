#include "flight/RemoveIf.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Essentials.h"
#include "platform/xr/Headset.h"

void RemoveIf::Register(plat::TypeRegistry& types) {
    plat::Register<RemoveIf>(types, [](plat::TypeBuilder<RemoveIf>& t) {
        t.Field("disableInsteadOfRemove", &RemoveIf::disableInsteadOfRemove);
        t.Field("pc", &RemoveIf::pc);
        t.Field("monitor", &RemoveIf::monitor);
        t.Field("vr", &RemoveIf::vr);
        t.Field("android", &RemoveIf::android);
        t.Field("notMovie", &RemoveIf::notMovie);
        t.Field("movie", &RemoveIf::movie);
        t.Field("desktopStore", &RemoveIf::desktopStore);
        t.Field("notDesktopStore", &RemoveIf::notDesktopStore);
    });
}

bool RemoveIf::Holds(bool headsetActive) const {
    // android, movie and desktopStore never hold here: no such builds.
    return pc || notMovie || notDesktopStore || (monitor && !headsetActive) || (vr && headsetActive);
}

void RemoveIf::Start() {
    // Start comes after the configuration has been read, so the headset state is settled.
    if (!Holds(plat::Headset::Get().isVrEnabled())) return;
    if (disableInsteadOfRemove)
        gameObject()->SetActive(false);
    else
        plat::Destroy(gameObject());
}
