/*
 * Looks up the store id of the running edition and asks the platform service to open its page; a
 * missing id or a thrown standard exception ends in a logged warning.
 */
#include "missions/menu/VisitStorePage.h"

#include <exception>

#include "core/BuildSettings.h"
#include "core/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/services/PlatformServices.h"

VisitStorePage::VisitStorePage() {}

void VisitStorePage::OnVisit() {
    const auto& ids = BuildSettings::Get().storeApplicationIds;
    size_t edition = size_t(Config::BuildType());
    // The size test must come first, as it keeps ids[edition] within the list. A negative build
    // type would fail it as well, since size_t turns it into a very large number.
    if (edition >= ids.size() || ids[edition].empty()) {
        plat::Log::Warning("No store application id for this edition; cannot open the store page");
        return;
    }
    try {
        plat::PlatformServices::Get().LaunchStorePage(ids[edition]);
    } catch (const std::exception& e) {
        plat::Log::WarningFormat("Cannot open the store page: {0}", e.what());
    }
}

void VisitStorePage::Register(plat::TypeRegistry& types) {
    plat::Register<VisitStorePage>(
        types, [](plat::TypeBuilder<VisitStorePage>& t) { t.Bind("OnVisit", &VisitStorePage::OnVisit); });
}
