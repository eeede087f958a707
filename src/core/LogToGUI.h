#pragma once
// The on-screen log for a developer (only with Config::log on): every engine message while the
// panel is enabled, stamped with the local time, the last 21 entries kept. Its three switches
// (scroll to the newest, info messages, stack traces) last for the world, so they survive scene
// changes.
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/PerWorld.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class LogToGUI : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LogToGUI)

    struct LogParams {
        std::string logString;
        std::string stackTrace;
        plat::LogLevel type = plat::LogLevel::Info;
    };

    static inline plat::PerWorld<bool> autoScroll{true};
    static inline plat::PerWorld<bool> infoLevel{true};
    static inline plat::PerWorld<bool> showStack{false};

    plat::Ref<plat::ScrollView> view;
    plat::Ref<plat::Text> ui;
    plat::Ref<plat::Toggle> autoScrollToggle;
    plat::Ref<plat::Toggle> infoToggle;
    plat::Ref<plat::Toggle> stackToggle;
    plat::Ref<plat::Text> netState;
    int maxLineCount = 20;
    int lineCount = 0;  // entries appended since the panel started
    bool ignoreCallbacks = false;
    std::vector<LogParams> logParams;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnToggleAutoScroll(bool on);
    void OnToggleInfoLevel(bool on);
    void OnToggleShowStack(bool on);

    static const char* LevelName(plat::LogLevel level);

private:
    void Append(const LogParams& p);

    int listener_ = -1;
    std::deque<size_t> entryLengths_;  // of the entries in the text, oldest first
};
