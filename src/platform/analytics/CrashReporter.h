#pragma once
// Crash reports: once started, a fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic fault, abort) writes a report file with the project id, the release
// label, the signal and a backtrace into the data folder, then lets the process die as it
// would have. Only the first start counts.
#include <string>
#include <string_view>

namespace plat {

class CrashReporter {
public:
    // False when reporting was already started (the call is then ignored) or the handler could
    // not be installed.
    static bool Start(std::string_view projectId, std::string_view release);
    static bool isStarted();
    // Reports are named "crash-<seconds since 1970>-<process id>.txt".
    static std::string ReportFolder();
};

}  // namespace plat
