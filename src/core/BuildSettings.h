#pragma once
// Facts of the build that ship as data ("build-settings" resource): the headset platform's
// application ids, the crash-reporting project and the developers' user names.
#include <string>
#include <vector>

class BuildSettings {
public:
    std::string applicationId;
    std::string crashReportingProjectId;
    std::vector<std::string> developerUserNames;
    // The application's version text ("Version 1.2.<build>").
    std::string applicationVersion;
    // Store application id per edition, indexed by Config::Build.
    std::vector<std::string> storeApplicationIds;
    // Part of the device name of the headset maker's own controllers (button labels A/B/X/Y).
    std::string makerControllerName;

    // Loaded on first use; a missing or malformed resource logs an error and leaves every value
    // empty, so the services that need them fail softly.
    static const BuildSettings& Get();
    // Forgets the loaded values (tests switch content folders).
    static void Reload();
};
