// Radio chatter from a chatter file of its own: loading, queueing and timing of lines, requests
// made before loading, the console, and bad lines in a file.
#include <gtest/gtest.h>

#include <vector>

#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterConsole.h"
#include "missions/chatter/ChatterManager.h"
#include "support/MissionTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempContent.h"

using Cat = ChatterManager::Category;

namespace {

class ChatterTest : public test::MissionsTest {
protected:
    ChatterTest() {
        content.Write(
            "resources/Chatter/test.json",
            "[\n"
            R"({"key": "fifty", "character": "Pilot", "text": "Fifty characters of text, which take four seconds."},)"
            "\n"
            R"({"key": "clip", "character": "Pilot", "text": "Short.", "audio": "threesec"},)"
            "\n"
            R"({"key": "broken", "character": },)"
            "\n"
            R"({"key": "nocharacter", "text": "Who?"},)"
            "\n"
            R"({"key": "fifty", "character": "Wing", "text": "Also fifty characters long, to be picked at random"})"
            "\n"
            "]\n");
        content.Write("resources/Chatter/test/Pilot/threesec.json", R"({"length": 3})");
        content.Write("resources/Chatter/general.json",
                      R"([{"key": "ProceedToDock", "character": "Control", "text": "Cleared to dock."}])");
        content.Write("scenes/Radio.json", R"({"objects": [{"name": "Radio", "components": [
            {"type": "MissionSceneManager"},
            {"type": "ChatterManager", "names": ["Pilot"], "faces": ["Faces/Pilot"]}]}]})");
        content.Write("scenes/Twice.json", R"({"objects": [
            {"name": "R1", "components": [{"type": "MissionSceneManager"}, {"type": "ChatterManager"}]},
            {"name": "R2", "components": [{"type": "ChatterManager"}]}]})");
        mission = AddMission("Chatty", 0, [](Mission* m) { AddStage(m, "Radio"); });
        mission->chatterKey = "test";
        registry().StartMission(mission);
    }
    ChatterManager* Manager() { return ChatterManager::instance.get().get(); }
    void Loaded() {
        for (int i = 0; i < 200 && !(Manager() && Manager()->loaded); ++i) NextFrame();
        ASSERT_TRUE(Manager() && Manager()->loaded);
    }

    test::TempContent content;
    Mission* mission;
};

TEST_F(ChatterTest, LinesLastTheirReadingTimeOrClipAndPlayInTheOrderQueued) {
    Loaded();
    ChatterManager* c = Manager();
    EXPECT_EQ(c->missionChatters["fifty"].size(), 2u);
    EXPECT_TRUE(c->HaveChatter(Cat::General, "ProceedToDock"));
    EXPECT_FALSE(c->HaveChatter(Cat::Tutorial, "fifty"));

    std::vector<std::pair<std::string, double>> played, done;
    auto p = c->onChatterPlay.Add([&](Chatter* l) { played.emplace_back(l->key, plat::Time::time); });
    auto d = c->onChatterDone.Add([&](Chatter* l) { done.emplace_back(l->key, plat::Time::time); });
    int finished = 0;
    auto f = mission->currentStage()->onChatterFinished.Add([&](Chatter*) { ++finished; });

    const double t = plat::Time::time;
    c->PlayChatter(Cat::Mission, "fifty", "Pilot", 0);
    c->PlayChatter(Cat::Mission, "clip", "", 0);
    ASSERT_EQ(c->queuedChatters.size(), 2u);
    EXPECT_EQ(c->queuedChatters.begin()->first, t);
    EXPECT_EQ(std::next(c->queuedChatters.begin())->first, t + 0.001);

    Seconds(9);
    ASSERT_EQ(played.size(), 2u);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(played[0].first, "fifty");
    EXPECT_EQ(played[1].first, "clip");
    const float dt = 1.0f / 72;
    EXPECT_GE(played[1].second - played[0].second, 4.2);
    EXPECT_LE(played[1].second - played[0].second, 4.2 + 2 * dt);
    EXPECT_EQ(done[0].second, played[1].second)
        << "the next line starts in the frame the last one is reported";
    EXPECT_GE(done[1].second - played[1].second, 3.5 + 0.2);
    EXPECT_LE(done[1].second - played[1].second, 3.5 + 0.2 + 2 * dt);
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(c->missionChatters["clip"][0]->time, 3.5f);
    EXPECT_FLOAT_EQ(c->missionChatters["fifty"][0]->time, 4.0f);
}

TEST_F(ChatterTest, LinesQueuedFarIntoARunStillGetDistinctTimesInOrder) {
    Loaded();
    ChatterManager* c = Manager();
    // Beyond 32768 s a float step of a millisecond is lost; the queue must still end and order.
    plat::Time::time = 40000.0;
    for (int i = 0; i < 3; ++i) c->PlayChatter(Cat::Mission, "fifty", "", 0);
    ASSERT_EQ(c->queuedChatters.size(), 3u);
    double last = 0;
    for (const auto& [due, line] : c->queuedChatters) {
        EXPECT_GT(due, last);
        EXPECT_LT(due - 40000.0, 0.0025);
        last = due;
    }
}

TEST_F(ChatterTest, ARequestBeforeLoadingIsReplayedWithItsDelayFromThen) {
    ASSERT_TRUE(WaitForScene("Radio"));
    ChatterManager* c = Manager();
    ASSERT_FALSE(c->loaded);
    c->PlayChatter(Cat::General, "ProceedToDock", "", 1);
    EXPECT_FALSE(c->HaveChatter(Cat::General, "ProceedToDock"));
    EXPECT_EQ(log.Count("Cannot check if we have chatter with category General, key ProceedToDock as chatter "
                        "isn't loaded"),
              1);
    EXPECT_TRUE(c->queuedChatters.empty());
    Loaded();
    const double loadedAt = plat::Time::time;
    ASSERT_EQ(c->queuedChatters.size(), 1u);
    EXPECT_NEAR(c->queuedChatters.begin()->first - loadedAt, 1, 1.0 / 72 + 1e-9);
    EXPECT_TRUE(c->playWhenLoaded.empty());
}

TEST_F(ChatterTest, UnknownKeysAndCharactersQueueNothing) {
    Loaded();
    ChatterManager* c = Manager();
    c->PlayChatter(Cat::Mission, "fifty", "Nobody", 0);
    c->PlayChatter(Cat::Mission, "nothing", "", 0);
    EXPECT_TRUE(c->queuedChatters.empty());
    EXPECT_EQ(log.Count("Could not find chatter with category Mission key nothing char '' in mission 'test'"),
              1);
    Seconds(1);
    EXPECT_EQ(c->currentChatter, nullptr);
}

// A file that is not one JSON document (one broken line) is read a line object per line.
TEST_F(ChatterTest, BadLinesAreLoggedWithTheirFileAndLineAndTheRestLoads) {
    Loaded();
    EXPECT_EQ(log.Count("Chatter/test line 4:"), 1);
    EXPECT_EQ(log.Count("Chatter/test line 5: \"character\" missing or not a string"), 1);
    EXPECT_EQ(Manager()->missionChatters["fifty"].size(), 2u) << "the line after the bad ones loaded";
    EXPECT_FALSE(Manager()->missionChatters.ContainsKey("broken"));
}

// Chatter files are JSON documents, laid out however their author likes; reading time counts the
// characters shown, not their UTF-8 bytes.
TEST_F(ChatterTest, APrettyPrintedFileKeepsEveryLineAndTimeCountsCharacters) {
    Loaded();
    std::string accents;
    for (int i = 0; i < 50; ++i) accents += "\u00e9";
    content.Write("resources/Chatter/pretty.json", "[\n  {\n    \"key\": \"accents\",\n    \"character\": "
                                                   "\"Pilot\",\n    \"text\": \"" + accents +
                                                       "\"\n  },\n  {\n    \"key\": \"bare\",\n"
                                                       "    \"text\": \"No speaker\"\n  },\n  {\n"
                                                       "    \"key\": \"plain\",\n    \"character\": \"Wing\",\n"
                                                       "    \"text\": \"Ten chars.\"\n  }\n]\n");
    Mission* pretty = AddMission("Pretty", 0, [](Mission* m) { AddStage(m, "Radio"); });
    pretty->chatterKey = "pretty";
    registry().StartMission(pretty);
    ASSERT_TRUE(WaitForScene("Radio"));
    Loaded();
    ChatterManager* c = Manager();
    ASSERT_EQ(c->missionChatters["accents"].size(), 1u);
    ASSERT_EQ(c->missionChatters["plain"].size(), 1u);
    EXPECT_EQ(c->missionChatters["accents"][0]->text.size(), 100u) << "two bytes a character";
    EXPECT_FLOAT_EQ(c->missionChatters["accents"][0]->time, 4.0f);
    EXPECT_FLOAT_EQ(c->missionChatters["plain"][0]->time, 0.8f);
    EXPECT_FALSE(c->missionChatters.ContainsKey("bare"));
    EXPECT_EQ(log.Count("Chatter/pretty entry 2: \"character\" missing or not a string"), 1);
}

TEST_F(ChatterTest, TheConsoleShowsThePlayingLineWithItsPortrait) {
    Loaded();
    plat::GameObject* console = plat::GameObject::Create("Console");
    auto* source = console->AddComponent<plat::AudioSource>();
    source->playOnAwake = false;
    auto* cc = console->AddComponent<ChatterConsole>();
    cc->text = console->AddComponent<plat::Text>();
    plat::GameObject* portrait = plat::GameObject::Create("Portrait");
    cc->face = portrait->AddComponent<plat::Image>();
    NextFrame();

    Manager()->PlayChatter(Cat::Mission, "clip", "", 0);
    Frames(2);
    EXPECT_EQ(cc->text->text(), "Short.");
    EXPECT_EQ(cc->face->sprite, "Faces/Pilot");
    EXPECT_TRUE(portrait->activeSelf());
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(source->oneShots()[0].clip->length(), 3);
    Seconds(3.6f);
    EXPECT_EQ(cc->text->text(), "");
    EXPECT_FALSE(portrait->activeSelf());
    EXPECT_EQ(cc->current, nullptr);
}

TEST_F(ChatterTest, ASecondManagerInTheSceneRemovesItself) {
    Mission* twice = AddMission("Twice", 0, [](Mission* m) { AddStage(m, "Twice"); });
    ASSERT_TRUE(WaitForScene("Radio"));
    registry().StartMission(twice);
    ASSERT_TRUE(WaitForScene("Twice"));
    Frames(2);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->gameObject()->name(), "R1");
    EXPECT_EQ(plat::GameObject::Find("R2")->GetComponent<ChatterManager>(), nullptr);
    Loaded();
}

}  // namespace
