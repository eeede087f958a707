/*
 * Plays a stage's briefing: it queues the numbered radio lines and brings up slides as those lines
 * start. Run shows the opening slides, subscribes to the chatter manager, waits for the lines to
 * load and queues them. From then on the manager's events drive everything: OnLineStarted finds
 * the slides for a line's number, and OnLineDone notices the last line and asks the
 * BriefingComputer for the automatic start. The number at the end of a line's key is the link
 * between lines and slides.
 */
#include "missions/briefing/PlayBriefing.h"

#include <string>

#include "cockpit/camera/ScreenFader.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/Missions.h"
#include "missions/briefing/BriefingComputer.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingImageController.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/MapPanel.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {

const MissionStage* CurrentStage() {
    Missions* registry = Missions::instance;
    return registry ? registry->CurrentStage() : nullptr;
}

std::string MissionTitle() {
    Missions* registry = Missions::instance;
    const Mission* m = registry ? registry->currentMission : nullptr;
    return m ? m->title : std::string();
}

}  // namespace

void PlayBriefing::Register(TypeRegistry& types) {
    plat::Register<PlayBriefing>(types, [](TypeBuilder<PlayBriefing>& t) {
        t.Field("mapPanel", &PlayBriefing::mapPanel);
        t.Field("slideImage", &PlayBriefing::slideImage);
        t.Field("slideProjectorSound", &PlayBriefing::slideProjectorSound);
        t.Field("delayBeforeChatter", &PlayBriefing::delayBeforeChatter);
        t.Field("autoStartMission", &PlayBriefing::autoStartMission);
        t.Field("autoStartMissionDelay", &PlayBriefing::autoStartMissionDelay);
        t.Field("maxChatterLoadWait", &PlayBriefing::maxChatterLoadWait);
    });
}

// Reads the digits at the end of the key: "briefing12" gives 12. Keys without the prefix give 0
// silently, since other lines pass through here too, while "briefing" with no digits is logged and
// gives 0.
int PlayBriefing::LineNumber(std::string_view key) {
    constexpr std::string_view prefix = "briefing";
    if (!key.starts_with(prefix)) return 0;
    size_t digits = key.size();
    while (digits > prefix.size() && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
    const std::string_view tail = key.substr(digits);
    // At most four digits are accepted, which keeps stoi from overflowing.
    if (tail.empty() || tail.size() > 4) {
        Log::ErrorFormat("Failed to parse number from '{0}'", key);
        return 0;
    }
    return std::stoi(std::string(tail));
}

void PlayBriefing::Start() {
    StartCoroutine(Run());
}

Routine PlayBriefing::Run() {
    if (!ChatterManager::instance.get()) {
        Log::Error("Failed to play briefing because chatter manager doesn't exist");
        // Gives the manager one more frame to appear before the briefing is given up.
        co_await Wait::NextFrame();
        if (!ChatterManager::instance.get()) co_return;
    }
    if (ScreenFader* fader = FindObjectOfType<ScreenFader>()) fader->StartFadeFromColour(Color::black(), 1);
    if (const MissionStage* stage = CurrentStage()) {
        // Slides numbered 0 belong to no line, so they are shown here directly and their delay
        // isn't used.
        for (const auto& slide : stage->briefingSlides)
            if (slide && slide->chatterNumber == 0) ShowSlide(*slide);
    }
    if (MapPanel* panel = mapPanel.get()) panel->Refresh(true);

    ChatterManager* chatter = ChatterManager::instance.get().get();
    // Subscribed before any line is queued, so the start of the first one can't be missed.
    playSub = chatter->onChatterPlay.Add([this](Chatter* line) { OnLineStarted(line); });
    doneSub = chatter->onChatterDone.Add([this](Chatter* line) { OnLineDone(line); });
    co_await Wait::Seconds(delayBeforeChatter);
    // The lines are only known once every chatter set has loaded, which may take longer than the
    // pause: asking earlier would find none and leave the briefing silent, with no start.
    const double giveUp = Time::time + double(maxChatterLoadWait);
    // The manager is looked up afresh on each check and again afterwards, because it may go away
    // during the wait. The wait ends when it is gone, loaded, or out of time.
    co_await Wait::Until([giveUp] {
        const ChatterManager* c = ChatterManager::instance.get().get();
        return !c || c->loaded || Time::time >= giveUp;
    });
    chatter = ChatterManager::instance.get().get();
    if (!chatter) co_return;
    for (int n = 1; n <= kMaxBriefingLines; ++n) {
        const std::string key = "briefing" + std::to_string(n);
        // Numbering must run from 1 without gaps: with briefing1, briefing2 and briefing4, only
        // the first two are queued and the highest number is 2.
        if (!chatter->HaveChatter(ChatterManager::Category::Mission, key)) break;
        chatter->PlayChatter(ChatterManager::Category::Mission, key, "", 0);
        highestBriefingNumber = n;
    }
    // Set only after the loop, when highestBriefingNumber is final and OnLineDone can compare
    // against it.
    linesQueued = true;
    AnalyticsSink::CutsceneStart(MissionTitle());
}

void PlayBriefing::OnLineStarted(Chatter* line) {
    const int number = line ? LineNumber(line->key) : 0;
    const MissionStage* stage = CurrentStage();
    if (number <= 0 || !stage) return;
    for (const auto& slide : stage->briefingSlides) {
        // Doesn't stop at the first match, so one line can bring up several slides, each with its
        // own delay.
        if (!slide || slide->chatterNumber != number) continue;
        if (slide->delay > 0) {
            const BriefingSlideBase* later = slide.get();
            StartCoroutine([this, later, delay = slide->delay]() -> Routine {
                co_await Wait::Seconds(delay);
                ShowSlide(*later);
            });
        } else {
            ShowSlide(*slide);
        }
    }
}

void PlayBriefing::OnLineDone(Chatter* line) {
    // A line that ends before the briefing's own are queued says nothing about the briefing.
    if (!linesQueued) return;
    const int number = line ? LineNumber(line->key) : 0;
    // With three lines queued, the ends of 1 and 2 are passed over and 3 finishes the briefing.
    // Other radio lines count as 0 and so fall below any queued number.
    if (number < highestBriefingNumber) return;
    BriefingComputer* computer = FindObjectOfType<BriefingComputer>();
    if (!computer) return;
    computer->finishedBriefing = true;
    if (autoStartMission) computer->ScheduleAutoStart(autoStartMissionDelay);
}

// The map and the picture share the projection, so each kind clears the other before showing
// itself. Either display may be absent, and its part is then skipped.
void PlayBriefing::ShowSlide(const BriefingSlideBase& slide) {
    if (slide.playClickSound)
        if (AudioSource* click = slideProjectorSound.get()) click->Play();
    MapPanel* panel = mapPanel.get();
    BriefingImageController* picture = slideImage.get();
    if (const auto* mapSlide = dynamic_cast<const BriefingSlide*>(&slide)) {
        if (picture) picture->Clear();
        if (panel) {
            panel->ShowMap(mapSlide->location);
            if (mapSlide->hideRoute)
                panel->HideRoute();
            else
                panel->ShowRoute(mapSlide->route);
        }
    } else if (const auto* image = dynamic_cast<const BriefingImage*>(&slide)) {
        if (panel) panel->Clear();
        if (picture) {
            picture->ShowImage(image->resourceName);
            // Called even when the slide has no highlight, because that is what hides a ring left
            // by the slide before.
            picture->Highlight(image->highlight);
        }
    }
}
