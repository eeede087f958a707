#pragma once
// Crash reports: once started, a fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic fault, abort) writes a report file with the project id, the release
// label, the signal and a backtrace into the data folder, then lets the process die as it
// would have. Only the first start counts. The handler may be installed before anything is
// known (first thing in main): reports then carry empty labels until Start.
#include <string>
#include <string_view>

namespace plat {

class CrashReporter {
public:
    // False when reporting was already started (the call is then ignored) or the handler could
    // not be installed.
    static bool Start(std::string_view projectId, std::string_view release);
    static bool isStarted();
    // Installs the handler now, reporting into `folder`; Start later adds the labels.
    static bool Install(std::string_view folder);
    // Where reports go from now on. A folder that cannot be made or opened (a file in the way,
    // a path too long for the system) sends them to the temp folder, with a warning.
    static void SetFolder(std::string_view folder);
    // Reports are named "crash-<seconds since 1970>-<process id>.txt".
    static std::string ReportFolder();
};

}  // namespace plat
