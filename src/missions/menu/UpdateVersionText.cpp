/*
 * Fills the version label once at Start and does nothing more when no text is set.
 */
#include "missions/menu/UpdateVersionText.h"

#include "core/BuildSettings.h"
#include "core/Config.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"

void UpdateVersionText::Start() {
    Config::Init();
    if (plat::Text* t = versionText.get()) {
        // No separator stands between the last two parts: application version 1.2, build 34 and
        // sub-version b give "Version 1.2.34b".
        t->set_text(plat::Format("Version {0}.{1}{2}", BuildSettings::Get().applicationVersion,
                                 Config::androidVersion, Config::GetSubVersion()));
    }
}

void UpdateVersionText::Register(plat::TypeRegistry& types) {
    plat::Register<UpdateVersionText>(types, [](plat::TypeBuilder<UpdateVersionText>& t) {
        t.Field("versionText", &UpdateVersionText::versionText);
    });
}
