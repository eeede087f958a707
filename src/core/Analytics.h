#pragma once
// The game's own analytics reports: the start-up report and named event reports with the context
// of the moment. Nothing of this class is sent for a developer.
#include <optional>
#include <string>

#include "platform/analytics/AnalyticsValue.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class Analytics : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Analytics)

    using Values = plat::AnalyticsFields;

    static void StartupReport();
    static void Report(const std::string& key);
    static void Report(const std::string& key, const std::optional<Values>& values);
    // "samsung" models lose a trailing letter (the region variant).
    static std::string GetDeviceModel();
    static std::string GetDeviceModel(const std::string& model);

    // The fields Report adds for the moment, from whoever knows them: the mission flow adds the
    // current mission, and in a mission scene the player ship's condition and the difficulty.
    static void AddContext(Values& values);
    static inline plat::PerWorld<plat::Event<Values&>> addContext{};
};
