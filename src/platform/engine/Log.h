#pragma once
// The engine log: info, warning and error lines, with listeners that see every message.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/data/Format.h"

namespace plat {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogLevel)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);

    template <class... A>
    static void InfoFormat(std::string_view fmt, const A&... a) { Info(Format(fmt, a...)); }
    template <class... A>
    static void WarningFormat(std::string_view fmt, const A&... a) { Warning(Format(fmt, a...)); }
    template <class... A>
    static void ErrorFormat(std::string_view fmt, const A&... a) { Error(Format(fmt, a...)); }

    static void Write(LogLevel level, std::string_view message);

    // Returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    // Echo to stderr (the app turns it on; tests keep it quiet unless asked).
    static void SetEcho(bool echo);
};

}  // namespace plat
