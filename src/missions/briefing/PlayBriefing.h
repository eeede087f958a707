#pragma once
// Runs a briefing in the briefing room: fades in, shows the starting slide, then plays the
// mission's lines "briefing1", "briefing2", ... one after another, bringing up each line's slides
// as it starts, and asks the console for the automatic start once the last line has ended.
#include <memory>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace plat {
class AudioSource;
}  // namespace plat
class BriefingImageController;
class BriefingSlideBase;
class Chatter;
class MapPanel;

class PlayBriefing : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayBriefing)

    static constexpr int kMaxBriefingLines = 98;

    plat::Ref<MapPanel> mapPanel;
    plat::Ref<BriefingImageController> slideImage;
    plat::Ref<plat::AudioSource> slideProjectorSound;
    float delayBeforeChatter = 2;
    bool autoStartMission = true;
    float autoStartMissionDelay = 5;
    // The chatter loads a line a frame; past this the briefing goes on without waiting for it.
    float maxChatterLoadWait = 20;
    int highestBriefingNumber = 0;

    // The number of a "briefing<n>" key; 0 for any other key (logged for "briefing" without one).
    static int LineNumber(std::string_view key);
    void ShowSlide(const BriefingSlideBase& slide);

    void Start() override;

private:
    plat::Routine Run();
    void OnLineStarted(Chatter* line);
    void OnLineDone(Chatter* line);
    plat::Subscription playSub, doneSub;
    bool linesQueued = false;
};
