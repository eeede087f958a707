/*
 * Sends each message to stderr when echo is on, then to the registered listeners. The level
 * functions all go through Write, which works on one registry shared by the whole process and
 * takes no lock. Messages above Info level also carry a stack trace.
 */
#include "platform/engine/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace plat {
namespace {

struct Registry {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextToken = 1;
    bool echo = false;
    int depth = 0;  // a listener that logs must not recurse forever
};

// Built on first use, so code that logs during static initialisation finds a registry.
Registry& Reg() {
    static Registry r;
    return r;
}

std::string StackTrace() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    if (names) {
        // The first two frames are skipped, as they belong to the logging calls nearest this
        // helper.
        for (int i = 2; i < n; ++i) {
            out += names[i];
            out += '\n';
        }
        // The names share one allocated block, so only the array itself is freed.
        free(names);
    }
    return out;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Registry& r = Reg();
    if (r.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    // Depths 0, 1 and 2 are delivered, so a listener that logs can nest twice more; a fourth level
    // is only echoed. Leaving here also avoids the cost of a trace when nobody listens.
    if (r.listeners.empty() || r.depth > 2) return;
    ++r.depth;
    std::string msg(message);
    std::string trace = level == LogLevel::Info ? std::string() : StackTrace();
    // A copy, so a listener may add or remove listeners.
    auto listeners = r.listeners;
    // A listener removed during this loop still gets the current message, and one added waits for
    // the next. Exceptions are swallowed so the remaining listeners run and depth is restored.
    for (auto& [token, fn] : listeners) {
        try {
            fn(msg, trace, level);
        } catch (...) {
        }
    }
    --r.depth;
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::Exception(std::string_view m) { Write(LogLevel::Exception, m); }

int Log::AddListener(Listener listener) {
    Registry& r = Reg();
    int token = r.nextToken++;
    r.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    auto& ls = Reg().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it) {
        if (it->first == token) {
            ls.erase(it);
            return;
        }
    }
}

void Log::SetEcho(bool echo) { Reg().echo = echo; }

}  // namespace plat
