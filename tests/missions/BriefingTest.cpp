// The briefing room: the numbered lines, the slides they bring up, the pictures' fit, and the
// console's start and exit with the automatic start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/MissionUtils.h"
#include "missions/briefing/BriefingComputer.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingImageController.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/briefing/PlayBriefing.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "support/MissionTestSupport.h"
#include "support/TempContent.h"

using namespace plat;

namespace {

// 25 characters: each line lasts 2 s, and the next starts 0.2 s after it ends.
constexpr const char* kLineText = "Line one of the briefing.";

std::string ChatterFile(int briefingLines, int fillerLines) {
    std::string out = "[\n";
    for (int i = 0; i < fillerLines; ++i)
        out += R"({"key": "filler)" + std::to_string(i) +
               R"(", "character": "Wing", "text": "Filler."},)"
               "\n";
    for (int n = 1; n <= briefingLines; ++n)
        out += R"({"key": "briefing)" + std::to_string(n) + R"(", "character": "Commander", "text": ")" +
               kLineText + "\"}" + (n < briefingLines ? "," : "") + "\n";
    return out + "]\n";
}

int Events(const char* name) {
    int n = 0;
    for (const AnalyticsEvent& e : AnalyticsSink::Recorded()) n += e.name == name;
    return n;
}

class BriefingTest : public test::MissionsTest {
protected:
    BriefingTest() {
        content.Write("resources/Maps/Test Map.json", R"({"systemName": "Test", "background": "Maps/Test",
            "locations": [{"enemyType": "HyperGate", "displayName": "Gate", "position": [0.5, 0.5], "icon": "Maps/Icons/Gate"}]})");
        content.Write("resources/Briefing/Images/Square.json", R"({"width": 300, "height": 300})");
        content.Write("resources/Briefing/Images/Wide.json", R"({"width": 200, "height": 100})");
        content.Write("resources/Briefing/Images/Tall.json", R"({"width": 100, "height": 200})");
        // The projection: a 400 x 400 map and a 400 x 300 picture frame with a 50 wide ring.
        content.Write("scenes/Briefing.json", R"({"objects": [
            {"name": "Mission", "components": [{"type": "MissionSceneManager"}, {"type": "CurrentLocation"}, {"type": "ChatterManager"}]},
            {"name": "Map", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
               {"type": "MapPanel", "background": "Map", "locationsParent": "Map/Icons", "iconPrototype": "Map/Icon", "youAreHere": "Map/Here"}],
             "children": [{"name": "Icons", "components": [{"type": "RectTransform"}]},
                          {"name": "Icon", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}, {"type": "ToolTip"}]},
                          {"name": "Here", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
            {"name": "Picture", "components": [{"type": "BriefingImageController", "slideImage": "Picture/Frame", "highlighterIcon": "Picture/Ring"}],
             "children": [{"name": "Frame", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "RawImage"}]},
                          {"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]},
            {"name": "Projector", "components": [{"type": "PlayBriefing", "mapPanel": "Map", "slideImage": "Picture"}]},
            {"name": "Console", "components": [{"type": "BriefingComputer", "nextMissionButton": "Console/Start", "returnToMenuButton": "Console/Exit"}],
             "children": [{"name": "Start", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
                          {"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})");
        AnalyticsSink::ClearRecorded();
    }

    // The briefing stage in the room, then two stages that run in place, so the room stays and a
    // second start would show as a second advance.
    Mission* Start(int briefingLines, int fillerLines = 0, std::function<void(MissionStage*)> slides = {}) {
        content.Write("resources/Chatter/brief.json", ChatterFile(briefingLines, fillerLines));
        Mission* m = AddMission("Briefed", 0, [slides](Mission* mm) {
            MissionStage* s = AddStage(mm, "Briefing");
            if (slides) slides(s);
            AddStage(mm, "");
            AddStage(mm, "");
        });
        m->chatterKey = "brief";
        registry().StartMission(m);
        EXPECT_TRUE(WaitForScene("Briefing"));
        opened = Time::time;
        return m;
    }
    ChatterManager* Chatter() { return ChatterManager::instance.get().get(); }
    BriefingComputer* Console() { return GameObject::Find("Console")->GetComponent<BriefingComputer>(); }
    // Steps until line `key` starts (true) or `seconds` pass; records every start and end.
    bool UntilLineStarts(const std::string& key, float seconds = 30) {
        for (int i = 0; i < int(seconds * 72); ++i) {
            Frames(1);
            Watch();
            if (!starts.empty() && starts.back().first == key && starts.back().second == Time::time)
                return true;
        }
        return false;
    }
    void Watch() {
        ChatterManager* c = Chatter();
        if (!c || subscribed) return;
        subscribed = true;
        playSub = c->onChatterPlay.Add([this](::Chatter* l) { starts.emplace_back(l->key, Time::time); });
        doneSub = c->onChatterDone.Add([this](::Chatter* l) { ends.emplace_back(l->key, Time::time); });
    }
    // Steps `seconds`, noting when the mission's stage changes.
    void StepWatchingStage(Mission* m, float seconds) {
        for (int i = 0; i < int(seconds * 72); ++i) {
            const int before = m->stageID;
            Frames(1);
            Watch();
            if (m->stageID != before) advances.push_back(Time::time);
        }
    }

    void UseAButton(bool afterTheEnd, bool exit, int stageAfter, int skips);

    test::TempContent content;
    double opened = 0;
    bool subscribed = false;
    Subscription playSub, doneSub;
    std::vector<std::pair<std::string, double>> starts, ends;
    std::vector<double> advances;
};

TEST_F(BriefingTest, FiveLinesPlayInOrderTwoSecondsInAndTheMissionStartsFiveSecondsAfterTheLast) {
    Mission* m = Start(5);
    StepWatchingStage(m, 25);
    ASSERT_EQ(starts.size(), 5u);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(starts[size_t(n)].first, "briefing" + std::to_string(n + 1));
    EXPECT_NEAR(starts[0].second - opened, 2.0, 0.05) << "queued after the 2 s pause";
    for (int n = 1; n < 5; ++n)
        EXPECT_NEAR(starts[size_t(n)].second - starts[size_t(n) - 1].second, 2.2, 0.05);
    ASSERT_EQ(ends.size(), 5u);
    ASSERT_EQ(advances.size(), 1u) << "one automatic start";
    EXPECT_NEAR(advances[0] - ends.back().second, 5.0, 0.05);
    EXPECT_TRUE(Console()->finishedBriefing);
    EXPECT_EQ(Events("cutscene_start"), 1);
    EXPECT_EQ(Events("cutscene_skip"), 0) << "the automatic start is not a skip";
}

// The console's buttons against the automatic start: start before the end is a skip, start
// after it is not, and neither start nor exit is followed by the pending automatic press (the
// room stays open here, as it does while a slow next scene loads).
void BriefingTest::UseAButton(bool afterTheEnd, bool exit, int stageAfter, int skips) {
    Mission* m = Start(3);
    ASSERT_TRUE(UntilLineStarts(afterTheEnd ? "briefing3" : "briefing2"));
    if (afterTheEnd) {
        StepWatchingStage(m, 3);
        ASSERT_TRUE(Console()->AutoStartPending());
    }
    BriefingComputer* console = Console();
    if (exit)
        console->OnExitButtonClicked();
    else
        console->OnStartMissionButtonClicked();
    for (const char* b : {"Console/Start", "Console/Exit"})
        EXPECT_FALSE(GameObject::Find(b)->GetComponent<Button>()->interactable) << b;
    EXPECT_EQ(m->stageID, stageAfter);
    StepWatchingStage(m, 15);
    EXPECT_TRUE(advances.empty()) << "advanced again " << advances.size() << " times";
    EXPECT_EQ(m->stageID, stageAfter);
    EXPECT_EQ(Events("cutscene_skip"), skips);
}

TEST_F(BriefingTest, StartDuringTheBriefingIsASkipAndAdvancesOnce) {
    UseAButton(false, false, 1, 1);
}
TEST_F(BriefingTest, StartAfterTheLastLineIsNoSkipAndAdvancesOnce) {
    UseAButton(true, false, 1, 0);
}
TEST_F(BriefingTest, ExitAfterTheLastLineNeverAdvances) {
    UseAButton(true, true, 0, 0);
}

TEST_F(BriefingTest, AChatterLoadLongerThanThePauseStillPlaysTheBriefingAndStartsTheMission) {
    // A line a frame: 400 lines take over 5 s to load at 72 frames a second.
    Mission* m = Start(2, 400);
    StepWatchingStage(m, 25);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].first, "briefing1");
    EXPECT_GT(starts[0].second - opened, 5.0);
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_NEAR(advances[0] - ends.back().second, 5.0, 0.05);
}

TEST_F(BriefingTest, SlidesShowAtTheirLineInListOrderAndAfterTheirDelay) {
    Start(4, 0, [](MissionStage* s) {
        s->CreateStartingSlide()->location.mapName = "Test Map";
        // Line 1: a picture, then a map; line 2: a map, then a picture with its ring.
        s->CreateImageSlide(1)->resourceName = "Square";
        s->CreateSlide(1)->location = {"Test Map", "Gate", {}, true};
        s->CreateSlide(2)->location.mapName = "Test Map";
        BriefingImage* ringed = s->CreateImageSlide(2);
        ringed->resourceName = "Square";
        ringed->highlight = Vector3{0.5f, -0.5f, 2};
        BriefingImage* late = s->CreateImageSlide(3);
        late->resourceName = "Wide";
        late->delay = 2;
    });
    auto* map = GameObject::Find("Map")->GetComponent<MapPanel>();
    GameObject* frame = GameObject::Find("Picture/Frame");
    RectTransform* ring = GameObject::Find("Picture/Ring")->GetComponent<RectTransform>();
    Frames(2);
    ASSERT_TRUE(map->map) << "the starting slide";
    EXPECT_EQ(map->map->systemName, "Test");

    ASSERT_TRUE(UntilLineStarts("briefing1"));
    EXPECT_TRUE(map->map) << "the map came after the picture";
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_TRUE(map->showYouAreHere);

    ASSERT_TRUE(UntilLineStarts("briefing2"));
    EXPECT_FALSE(map->map) << "the picture came after the map";
    ASSERT_TRUE(frame->activeSelf());
    EXPECT_EQ(frame->GetComponent<RawImage>()->texture, "Briefing/Images/Square");
    EXPECT_EQ(frame->GetComponent<RectTransform>()->size(), (Vector2{300, 300}));
    ASSERT_TRUE(ring->gameObject()->activeSelf());
    EXPECT_EQ(ring->anchoredPosition(), (Vector2{100, -100})) << "half-widths of the 400 wide frame";
    EXPECT_EQ(ring->size(), (Vector2{100, 100}));

    ASSERT_TRUE(UntilLineStarts("briefing3"));
    const double line3 = Time::time;
    while (Time::time < line3 + 1.95) Frames(1);
    EXPECT_EQ(frame->GetComponent<RectTransform>()->size(), (Vector2{300, 300})) << "not yet";
    while (Time::time < line3 + 2.05) Frames(1);
    EXPECT_EQ(frame->GetComponent<RectTransform>()->size(), (Vector2{400, 200}));
    EXPECT_FALSE(ring->gameObject()->activeSelf()) << "no highlight hides the ring";
}

TEST_F(BriefingTest, PicturesFitTheFrameInWholeUnitsAndAMissingOneKeepsTheLast) {
    Start(0);
    auto* pictures = GameObject::Find("Picture")->GetComponent<BriefingImageController>();
    RectTransform* frame = GameObject::Find("Picture/Frame")->GetComponent<RectTransform>();
    EXPECT_EQ(pictures->rawImageOriginWidth, 400);
    EXPECT_EQ(pictures->rawImageOriginHeight, 300);
    struct Case {
        const char* name;
        Vector2 shown;
    };
    for (const Case& c : {Case{"Square", {300, 300}}, Case{"Wide", {400, 200}}, Case{"Tall", {150, 300}}}) {
        pictures->ShowImage(c.name);
        EXPECT_EQ(frame->size(), c.shown) << c.name;
    }
    pictures->ShowImage("Nowhere");
    EXPECT_TRUE(log.Contains("Failed to find Nowhere"));
    EXPECT_EQ(frame->GetComponent<RawImage>()->texture, "Briefing/Images/Tall");
    EXPECT_EQ(frame->size(), (Vector2{150, 300}));
}

TEST_F(BriefingTest, LineNumbersComeFromTheBriefingKeysOnly) {
    struct Case {
        const char* key;
        int number;
        bool logged;
    };
    for (const Case& c :
         {Case{"briefing1", 1, false}, Case{"briefing98", 98, false}, Case{"briefing", 0, true},
          Case{"briefingEnd", 0, true}, Case{"WelcomeToSystem", 0, false}}) {
        log.Clear();
        EXPECT_EQ(PlayBriefing::LineNumber(c.key), c.number) << c.key;
        EXPECT_EQ(log.Contains("Failed to parse number from"), c.logged) << c.key;
    }
}

}  // namespace

namespace {

// The shipped room with a shipped chatter file: the lines play, the map slides show on the
// projection and the mission starts by itself, with nothing logged as an error.
class ShippedBriefingRoomTest : public test::MissionsTest {};

TEST_F(ShippedBriefingRoomTest, PlaysTheLinesShowsTheMapAndStartsTheMission) {
    Mission* m = AddMission("Shipped briefing", 0, [](Mission* mm) {
        MissionStage* s = MissionUtils::AddBriefingStage(mm);
        s->CreateStartingSlide()->location.mapName = "Fringar Map";
        BriefingSlide* patrol = s->CreateSlide(2);
        patrol->location = {"Juniper Map", "Brinthorn", {}, true};
        for (const char* p : {"Brinthorn", "Kibinar (Gas Giant)", "Hyper Gate to Fringar", "Brinthorn"})
            patrol->route.emplace_back(p);
        AddStage(mm, "");
    });
    m->chatterKey = "systempatrol";
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Briefing room"));
    auto* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    Frames(3);
    ASSERT_TRUE(panel->map);
    EXPECT_EQ(panel->map->systemName, "Fringar");
    std::vector<std::string> heard;
    Subscription sub;
    bool listening = false;
    for (int i = 0; i < 72 * 60 && m->stageID == 0; ++i) {
        Frames(1);
        if (!listening && ChatterManager::instance.get()) {
            sub = ChatterManager::instance.get()->onChatterPlay.Add(
                [&](Chatter* l) { heard.push_back(l->key); });
            listening = true;
        }
        if (panel->map && panel->map->systemName == "Juniper") {
            EXPECT_EQ(panel->routeRenderer->positionCount(), 4);
            EXPECT_TRUE(panel->youAreHere->gameObject()->activeSelf());
        }
    }
    EXPECT_EQ(m->stageID, 1) << "started by itself";
    EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3", "briefing4"}));
    EXPECT_EQ(panel->map->systemName, "Juniper");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

}  // namespace
