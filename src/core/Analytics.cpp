/*
 * Assembles named events and hands them to the analytics sink, unless the user is a developer.
 * Report combines the caller's values with what the addContext listeners supply, while
 * StartupReport sends its own set without them and advances the stored launch count.
 */
#include "core/Analytics.h"

#include <cctype>
#include <climits>

#include "core/BuildSettings.h"
#include "core/Config.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Application.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefStore.h"

namespace {

// Fire and forget: the sink reports its own trouble.
void Send(const std::string& key, const Analytics::Values& values) {
    plat::AnalyticsSink::CustomEvent(key, values);
}

}  // namespace

void Analytics::AddContext(Values& values) {
    addContext->Raise(values);
}

void Analytics::Report(const std::string& key) {
    Report(key, std::nullopt);
}

void Analytics::Report(const std::string& key, const std::optional<Values>& values) {
    if (Config::UserIsDeveloper()) return;
    Values all = values.value_or(Values{});
    // Listeners work on a copy and run after the caller's values are in, so they can overwrite an
    // entry but never alter the caller's own set.
    AddContext(all);
    Send(key, all);
}

void Analytics::StartupReport() {
    // Checked before the counter is touched, so developer launches don't raise RunNum.
    if (Config::UserIsDeveloper()) return;
    auto& prefs = plat::PrefStore::Current();
    int run = prefs.HasKey("RunNum") ? prefs.GetInt("RunNum", 0) : 0;
    // The first launch reports 1. At INT_MAX the count stays put, since overflowing a signed int
    // is undefined.
    run = run < INT_MAX ? run + 1 : run;
    prefs.SetInt("RunNum", run);
    Values v;
    v["Model"] = GetDeviceModel();
    v["Difficulty"] = Config::difficultyIndex;
    v["Joystick"] = Config::joystickName;
    v["Gaze"] = Config::gazeAiming;
    v["RunNum"] = run;
    v["Version"] =
        plat::Format("{0}.{1}{2}", BuildSettings::Get().applicationVersion, Config::androidVersion, "");
    v["Quality"] = plat::Format("res{0} aa{1} e{2} m{3} {4}Hz", Config::resolutionIndex, Config::aa,
                                Config::effectQuality, Config::goodMaterials, Config::refreshRate);
    v["motionControllers"] = int(*Config::motionControllers);
    v["voicePushToTalk"] = Config::voicePushToTalk;
    v["highestMission"] = Config::highestMission;
    Send("AppStart", v);
}

std::string Analytics::GetDeviceModel() {
    return GetDeviceModel(plat::Application::deviceModel());
}

std::string Analytics::GetDeviceModel(const std::string& model) {
    // One trailing letter is dropped, so "samsung SM-G930F" becomes "samsung SM-G930" and models
    // differing only there are counted together. The cast is needed because isalpha is undefined
    // for negative char values.
    if (model.find("samsung") != std::string::npos && !model.empty() &&
        std::isalpha(static_cast<unsigned char>(model.back()))) {
        return model.substr(0, model.size() - 1);
    }
    return model;
}
