/*
 * Turns named analytics events into JSON lines and either appends them to a file or, while the
 * current world is recording, keeps them in memory. The public event methods add their own fields
 * through With and end in Send, which stamps the time, builds the line and picks the destination.
 * The recording switch and the recorded events live in a world system, so they belong to whichever
 * world is current when a method is called.
 */
#include "platform/analytics/AnalyticsSink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/World.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// Recording is a world's own: tests that run several worlds record each apart.
struct Recorder final : WorldSystem {
    bool on = false;
    std::vector<AnalyticsEvent> events;
};

// For the recording controls, which work on the current world. Send first asks Recording(), which
// copes with there being no world or no recorder.
Recorder& Rec() {
    return World::Current().System<Recorder>();
}

// Events sent outside any world (after the last one is gone) are never recorded.
bool Recording() {
    World* w = World::CurrentOrNull();
    const Recorder* r = w ? w->FindSystem<Recorder>() : nullptr;
    return r && r->on;
}

// The world's calendar, so a test that sets its wall clock reads the dates it set.
std::string UtcNow() {
    const double now = WallClock::CurrentNow();
    // Floor rather than truncation keeps the fraction between 0 and 1 for times before 1970 too.
    const double whole = std::floor(now);
    const std::time_t secs = std::time_t(whole);
    // Rounding can reach a full second: a fraction of 0.9996 gives 1000, which is held at 999 so
    // that the seconds already taken need no carry.
    const long long ms = std::min(999LL, std::max(0LL, std::llround((now - whole) * 1000))) % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03lldZ", buf, ms);
    return out;
}

// The double that prints as the float's shortest text, so 0.1f is written as 0.1.
double ShortestDouble(float v) {
    // Widening 0.1f directly would give 0.10000000149011612. Its shortest float text is "0.1", and
    // reading that back as a double gives the double that prints as 0.1.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // Starts as the plain widened value, which stays if the text cannot be parsed.
    double d = v;
    std::from_chars(buf, res.ptr, d);
    return d;
}

Json ToJson(const AnalyticsFields& fields) {
    Json obj = Json::object();
    for (const auto& field : fields) {
        // Named, not a structured binding: clang 14 does not let a lambda capture one.
        const auto& key = field.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // JSON has no infinities or NaN; such a value is sent as null.
                if constexpr (std::is_same_v<T, float>) {
                    obj[key] = std::isfinite(v) ? Json(ShortestDouble(v)) : Json(nullptr);
                } else {
                    obj[key] = v;
                }
            },
            field.second);
    }
    return obj;
}

void Append(const std::string& line) {
    namespace fs = std::filesystem;
    const std::string path = AnalyticsSink::FilePath();
    std::error_code ec;
    // An error here is not examined: if the folder is really missing, opening the file fails and
    // the warning below reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushed before the check, because a failed write may not show in the stream's state while
    // the line is still buffered.
    out.flush();
    if (!out) Log::WarningFormat("Could not write the analytics event to {0}", path);
}

// The common end of all event methods. The fields come by value so that a recorded event can take
// them over without another copy.
void Send(std::string_view name, bool standard, AnalyticsFields fields) {
    if (name.empty()) {
        Log::Warning("Analytics event without a name was dropped");
        return;
    }
    Json j = Json::object();
    j["time"] = UtcNow();
    j["event"] = name;
    j["kind"] = standard ? "standard" : "custom";
    j["fields"] = ToJson(fields);
    // Invalid UTF-8 in a text is replaced rather than losing the whole event.
    std::string line = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The line is built before this choice, so a recorded event carries the same text the file
    // would have received. The moves come last, after ToJson has read the fields.
    if (Recording()) {
        Rec().events.push_back(
            AnalyticsEvent{std::string(name), standard, std::move(fields), std::move(line)});
        return;
    }
    Append(line);
}

AnalyticsFields With(const AnalyticsFields& extra,
                     std::initializer_list<std::pair<const char*, AnalyticsValue>> own) {
    // The caller's fields go in first and the event's own overwrite them: an extra "level_index"
    // of 7 passed to LevelStart with index 3 is sent as 3.
    AnalyticsFields f = extra;
    for (const auto& [k, v] : own) f.insert_or_assign(k, v);
    return f;
}

void Level(const char* event, std::string_view levelName, int levelIndex, const AnalyticsFields& extra) {
    Send(event, true, With(extra, {{"level_name", std::string(levelName)}, {"level_index", levelIndex}}));
}

void Tutorial(const char* event, std::string_view tutorialId, const AnalyticsFields& extra) {
    Send(event, true, With(extra, {{"tutorial_id", std::string(tutorialId)}}));
}

}  // namespace

void AnalyticsSink::CustomEvent(std::string_view name, const AnalyticsFields& fields) {
    Send(name, false, fields);
}

void AnalyticsSink::LevelStart(std::string_view n, int i, const AnalyticsFields& e) {
    Level("level_start", n, i, e);
}
void AnalyticsSink::LevelComplete(std::string_view n, int i, const AnalyticsFields& e) {
    Level("level_complete", n, i, e);
}
void AnalyticsSink::LevelFail(std::string_view n, int i, const AnalyticsFields& e) {
    Level("level_fail", n, i, e);
}
void AnalyticsSink::LevelQuit(std::string_view n, int i, const AnalyticsFields& e) {
    Level("level_quit", n, i, e);
}

void AnalyticsSink::TutorialStart(std::string_view id, const AnalyticsFields& e) {
    Tutorial("tutorial_start", id, e);
}
void AnalyticsSink::TutorialStep(int step, std::string_view id, const AnalyticsFields& e) {
    // Calls Send directly because a step carries an index beside the tutorial id, which Tutorial
    // has no place for.
    Send("tutorial_step", true, With(e, {{"tutorial_id", std::string(id)}, {"step_index", step}}));
}
void AnalyticsSink::TutorialSkip(std::string_view id, const AnalyticsFields& e) {
    Tutorial("tutorial_skip", id, e);
}
void AnalyticsSink::TutorialComplete(std::string_view id, const AnalyticsFields& e) {
    Tutorial("tutorial_complete", id, e);
}

void AnalyticsSink::CutsceneStart(std::string_view scene, const AnalyticsFields& e) {
    Send("cutscene_start", true, With(e, {{"scene_name", std::string(scene)}}));
}
void AnalyticsSink::CutsceneSkip(std::string_view scene, const AnalyticsFields& e) {
    Send("cutscene_skip", true, With(e, {{"scene_name", std::string(scene)}}));
}
void AnalyticsSink::ScreenVisit(std::string_view screen, const AnalyticsFields& e) {
    Send("screen_visit", true, With(e, {{"screen_name", std::string(screen)}}));
}

std::string AnalyticsSink::FilePath() {
    return Application::persistentDataPath() + "/analytics.jsonl";
}

void AnalyticsSink::StartRecording() {
    // Events from an earlier recording stay in the list; ClearRecorded empties it.
    Rec().on = true;
}
void AnalyticsSink::StopRecording() {
    Rec().on = false;
}
bool AnalyticsSink::isRecording() {
    return Rec().on;
}
const std::vector<AnalyticsEvent>& AnalyticsSink::Recorded() {
    // This is the live list, not a copy: later events are added to it and ClearRecorded empties
    // it, so references to its elements do not last.
    return Rec().events;
}
void AnalyticsSink::ClearRecorded() {
    Rec().events.clear();
}

}  // namespace plat
