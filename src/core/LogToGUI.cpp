/*
 * Copies engine log messages into a text panel in two steps: the listener set in OnEnable queues
 * them in logParams, and Update appends the queue to the text and clears it. The info switch is
 * applied on arrival and the stack switch on appending, so changing either leaves older entries as
 * they are. entryLengths_ records the size of each entry, which lets Append cut the oldest off the
 * front.
 */
#include "core/LogToGUI.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/net/NetClient.h"

void LogToGUI::Register(plat::TypeRegistry& types) {
    plat::Register<LogToGUI>(types, [](plat::TypeBuilder<LogToGUI>& t) {
        t.Field("view", &LogToGUI::view);
        t.Field("ui", &LogToGUI::ui);
        t.Field("autoScrollToggle", &LogToGUI::autoScrollToggle);
        t.Field("infoToggle", &LogToGUI::infoToggle);
        t.Field("stackToggle", &LogToGUI::stackToggle);
        t.Field("netState", &LogToGUI::netState);
        t.Field("maxLineCount", &LogToGUI::maxLineCount);
        t.Bind("OnToggleAutoScroll", &LogToGUI::OnToggleAutoScroll);
        t.Bind("OnToggleInfoLevel", &LogToGUI::OnToggleInfoLevel);
        t.Bind("OnToggleShowStack", &LogToGUI::OnToggleShowStack);
    });
}

const char* LogToGUI::LevelName(plat::LogLevel level) {
    switch (level) {
        case plat::LogLevel::Info: return "Log";
        case plat::LogLevel::Warning: return "Warning";
        case plat::LogLevel::Error: return "Error";
        case plat::LogLevel::Exception: return "Exception";
    }
    return "Log";
}

void LogToGUI::Start() {
    Config::Init();
    if (!Config::log) {
        plat::Destroy(gameObject());
        return;
    }
    // Setting a switch from code may raise its callback; the flag keeps that from being taken for
    // the developer's choice.
    ignoreCallbacks = true;
    if (plat::Toggle* t = autoScrollToggle.get()) t->set_isOn(autoScroll);
    if (plat::Toggle* t = infoToggle.get()) t->set_isOn(infoLevel);
    if (plat::Toggle* t = stackToggle.get()) t->set_isOn(showStack);
    ignoreCallbacks = false;
}

void LogToGUI::OnEnable() {
    // One listener per panel: a second would queue each message twice. The lambda holds this, so
    // OnDisable must remove it before the object goes.
    if (listener_ >= 0) return;
    listener_ = plat::Log::AddListener([this](const std::string& message, const std::string& stack, plat::LogLevel level) {
        if (level == plat::LogLevel::Info && !infoLevel) return;
        logParams.push_back({message, stack, level});
    });
}

void LogToGUI::OnDisable() {
    if (listener_ >= 0) plat::Log::RemoveListener(listener_);
    listener_ = -1;
}

void LogToGUI::Update() {
    if (ui) {
        // Append must not log: the listener would push into the vector being walked here.
        for (const LogParams& p : logParams) Append(p);
        if (!logParams.empty() && autoScroll)
            if (plat::ScrollView* v = view.get()) v->ScrollToBottom();
    }
    // Cleared even without a text to write to, or the queue would go on growing.
    logParams.clear();
    if (plat::Text* n = netState.get()) {
        // Indexed by the client's state, so the order must match that enumeration.
        static constexpr const char* kStates[] = {"Disconnected", "Connecting", "ConnectedToMaster", "Joining", "InRoom"};
        std::string s = plat::NetClient::offlineMode() ? "Offline " : "";
        s += "State: ";
        s += kStates[int(plat::NetClient::state())];
        n->set_text(s);
    }
}

// Past the limit the oldest entry goes whole, stack trace and all, so the text stays bounded
// however long the traces are.
void LogToGUI::Append(const LogParams& p) {
    plat::Text* t = ui.get();
    std::string text = t->text();
    // lineCount is not lowered by a removal. With maxLineCount 20 it is 20 when the 21st entry
    // comes, which still fits; the 22nd finds 21, and from then on one entry goes for each that
    // comes.
    if (lineCount > maxLineCount && !entryLengths_.empty()) {
        text.erase(0, std::min(entryLengths_.front(), text.size()));
        entryLengths_.pop_front();
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the second: 12345 since the epoch gives 345, printed as .345.
    // strftime has no field for them.
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm);
    std::string entry = stamp;
    char msPart[8];
    std::snprintf(msPart, sizeof msPart, ".%03d", ms);
    entry += msPart;
    entry += " [";
    entry += LevelName(p.type);
    entry += "] ";
    entry += p.logString;
    entry += '\n';
    if (showStack) {
        entry += '\n';
        entry += p.stackTrace;
    }
    text += entry;
    entryLengths_.push_back(entry.size());
    ++lineCount;
    t->set_text(text);
}

void LogToGUI::OnToggleAutoScroll(bool on) {
    if (!ignoreCallbacks) autoScroll = on;
}
void LogToGUI::OnToggleInfoLevel(bool on) {
    if (!ignoreCallbacks) infoLevel = on;
}
void LogToGUI::OnToggleShowStack(bool on) {
    if (!ignoreCallbacks) showStack = on;
}
