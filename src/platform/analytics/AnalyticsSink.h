#pragma once
// Analytics events: custom ones (a name and named fields) and the standard progress events.
// Each is one JSON line appended to analytics.jsonl in the data folder, written before the call
// returns. While recording (tests), events are kept in memory instead. Fire and forget: a line
// that cannot be written is dropped with a warning. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsValue.h"

namespace plat {

struct AnalyticsEvent {
    std::string name;
    bool standard = false;
    AnalyticsFields fields;
    std::string line;  // the JSON line as written
};

class AnalyticsSink {
public:
    static void CustomEvent(std::string_view name, const AnalyticsFields& fields = {});

    // Standard events; `extra` fields go beside the event's own, which win a clash.
    static void LevelStart(std::string_view levelName, int levelIndex, const AnalyticsFields& extra = {});
    static void LevelComplete(std::string_view levelName, int levelIndex, const AnalyticsFields& extra = {});
    static void LevelFail(std::string_view levelName, int levelIndex, const AnalyticsFields& extra = {});
    static void LevelQuit(std::string_view levelName, int levelIndex, const AnalyticsFields& extra = {});
    static void TutorialStart(std::string_view tutorialId = {}, const AnalyticsFields& extra = {});
    static void TutorialStep(int stepIndex, std::string_view tutorialId = {},
                             const AnalyticsFields& extra = {});
    static void TutorialSkip(std::string_view tutorialId = {}, const AnalyticsFields& extra = {});
    static void TutorialComplete(std::string_view tutorialId = {}, const AnalyticsFields& extra = {});
    static void CutsceneStart(std::string_view sceneName, const AnalyticsFields& extra = {});
    static void CutsceneSkip(std::string_view sceneName, const AnalyticsFields& extra = {});
    static void ScreenVisit(std::string_view screenName, const AnalyticsFields& extra = {});

    // <data folder>/analytics.jsonl.
    static std::string FilePath();

    static void StartRecording();
    static void StopRecording();
    static bool isRecording();
    static const std::vector<AnalyticsEvent>& Recorded();
    static void ClearRecorded();
};

}  // namespace plat
