/*
 * Checks what AnalyticsSink writes and what it keeps in memory. An event normally becomes one JSON
 * object on its own line of analytics.jsonl under the application's data path, and FileLines
 * parses that file back. After StartRecording, events go to an in-memory list instead, which the
 * tests read through Recorded. The sink's mode, its list and the data path are static state shared
 * by the process, so the fixture gives each test a fresh temp folder and puts that state back
 * afterwards. The World member supplies the wall clock that stamps the events.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Application.h"
#include "platform/engine/data/Json.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

namespace fs = std::filesystem;

class AnalyticsSinkTest : public testing::Test {
protected:
    World world;
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string, and tmpl holds the real folder name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        oldPath = Application::persistentDataPath();
        // The "data" subfolder is not created here, so writing the first event also depends on the
        // sink making its own folder.
        Application::SetPersistentDataPath((dir / "data").string());
    }
    void TearDown() override {
        // Recording mode and the recorded list outlive the fixture. Left on, they would keep the
        // next test's events out of its file.
        AnalyticsSink::StopRecording();
        AnalyticsSink::ClearRecorded();
        Application::SetPersistentDataPath(oldPath);
        std::error_code ec;
        // The error_code overload reports a failed delete through ec instead of throwing out of
        // TearDown.
        fs::remove_all(dir, ec);
    }
    // Reads the event file afresh on each call, so a test can call it again after more events. A
    // missing file gives an empty vector. A line that is not valid JSON fails the test but is
    // skipped, because parsing it would throw; the line count then comes out short as well.
    std::vector<Json> FileLines() {
        std::vector<Json> out;
        std::ifstream in(AnalyticsSink::FilePath());
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_TRUE(Json::accept(line)) << line;
            if (Json::accept(line)) out.push_back(Json::parse(line));
        }
        return out;
    }

    fs::path dir;
    std::string oldPath;
    test::LogCapture log;
};

// Events carry the world's calendar date, so a test that sets the wall clock reads that date,
// and the date moves on with the frames.
TEST_F(AnalyticsSinkTest, EventsAreStampedWithTheWorldsWallClock) {
    world.wallClock().Set(1798761599.25);  // 2026-12-31T23:59:59.250Z
    AnalyticsSink::CustomEvent("Endless", {{"Level", 3}});
    // Three quarters of a second added to 23:59:59.250 lands exactly on midnight, so the stamp
    // must carry over seconds, day, month and year at once.
    world.Step(0.75f);
    AnalyticsSink::CustomEvent("Endless", {{"Level", 4}});
    // 59 days are January's 31 plus February's 28 in 2027, which is not a leap year, so the date
    // becomes 1 March.
    world.wallClock().Step(86400.0 * 59);
    AnalyticsSink::CustomEvent("Endless", {{"Level", 5}});
    const std::vector<Json> lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["time"], "2026-12-31T23:59:59.250Z");
    EXPECT_EQ(lines[1]["time"], "2027-01-01T00:00:00.000Z");
    EXPECT_EQ(lines[2]["time"], "2027-03-01T00:00:00.000Z");
}

TEST_F(AnalyticsSinkTest, EachEventIsAJsonLineWithItsFieldsAndTypes) {
    EXPECT_EQ(AnalyticsSink::FilePath(), (dir / "data" / "analytics.jsonl").string());
    // The extra field "time" has the same name as the event's own stamp. It does not clash,
    // because extras are nested under "fields".
    AnalyticsSink::CustomEvent("CreateMP", {{"mode", "Deathmatch"},
                                            {"time", "T10"},
                                            {"ff", false},
                                            {"private", true},
                                            {"botCount", 4.0f},
                                            {"maxPlayers", 0.1f},
                                            {"Level", 12}});
    // Values that JSON cannot hold as they are: characters that need escaping, a byte that is not
    // valid UTF-8, and NaN, for which JSON has no number. The line must still parse, with the bad
    // text kept as some string and NaN written as null.
    AnalyticsSink::CustomEvent("Odd", {{"quote", "Pilot \"Ace\"\n\tback\\slash"},
                                       {"broken", std::string("bad \xff byte")},
                                       {"nan", std::nanf("")}});
    AnalyticsSink::CustomEvent("NoFields");

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    const Json& a = lines[0];
    EXPECT_EQ(a["event"], "CreateMP");
    EXPECT_EQ(a["kind"], "custom");
    EXPECT_TRUE(a["time"].is_string());
    const Json& f = a["fields"];
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f["mode"], "Deathmatch");
    EXPECT_TRUE(f["ff"].is_boolean());
    EXPECT_EQ(f["ff"], false);
    EXPECT_EQ(f["private"], true);
    EXPECT_TRUE(f["Level"].is_number_integer());
    EXPECT_EQ(f["Level"], 12);
    EXPECT_TRUE(f["botCount"].is_number_float());
    EXPECT_DOUBLE_EQ(f["botCount"].get<double>(), 4.0);
    // Widening 0.1f to double gives about 0.100000001, which this comparison would reject. The
    // float has to be written with its shortest decimal form.
    EXPECT_DOUBLE_EQ(f["maxPlayers"].get<double>(), 0.1) << "a float is written as it reads";

    const Json& odd = lines[1]["fields"];
    EXPECT_EQ(odd["quote"], "Pilot \"Ace\"\n\tback\\slash");
    EXPECT_TRUE(odd["broken"].is_string());
    EXPECT_TRUE(odd["nan"].is_null());
    // An event without fields still carries an empty object, so a reader of the file need not
    // handle a missing key.
    EXPECT_TRUE(lines[2]["fields"].is_object());
    EXPECT_TRUE(lines[2]["fields"].empty());

    // Appended: earlier lines stay.
    AnalyticsSink::ScreenVisit("exit");
    EXPECT_EQ(FileLines().size(), 4u);
}

TEST_F(AnalyticsSinkTest, StandardEventsCarryTheirOwnFieldsBesideTheExtras) {
    AnalyticsSink::StartRecording();
    AnalyticsSink::LevelStart("Survival", 0);
    AnalyticsSink::LevelComplete("First Contact", 1);
    AnalyticsSink::LevelFail("First Contact", 1, {{"reason", "died"}, {"stage", 4}});
    // An extra that repeats one of the event's own names loses: the expected level_name below
    // stays "First Contact".
    AnalyticsSink::LevelQuit("First Contact", 1, {{"level_name", "ignored"}});
    AnalyticsSink::TutorialStart();
    AnalyticsSink::TutorialStep(5);
    AnalyticsSink::TutorialSkip({}, {{"stage", 6}});
    AnalyticsSink::TutorialComplete();
    AnalyticsSink::CutsceneStart("First Contact");
    AnalyticsSink::CutsceneSkip("First Contact");
    AnalyticsSink::ScreenVisit("settings");

    struct Expect {
        const char* event;
        std::vector<std::pair<std::string, Json>> fields;
    };
    const std::vector<Expect> expected = {
        {"level_start", {{"level_name", "Survival"}, {"level_index", 0}}},
        {"level_complete", {{"level_name", "First Contact"}, {"level_index", 1}}},
        {"level_fail", {{"level_name", "First Contact"}, {"level_index", 1}, {"reason", "died"}, {"stage", 4}}},
        {"level_quit", {{"level_name", "First Contact"}, {"level_index", 1}}},
        {"tutorial_start", {{"tutorial_id", ""}}},
        {"tutorial_step", {{"tutorial_id", ""}, {"step_index", 5}}},
        {"tutorial_skip", {{"tutorial_id", ""}, {"stage", 6}}},
        {"tutorial_complete", {{"tutorial_id", ""}}},
        {"cutscene_start", {{"scene_name", "First Contact"}}},
        {"cutscene_skip", {{"scene_name", "First Contact"}}},
        {"screen_visit", {{"screen_name", "settings"}}},
    };
    const auto& got = AnalyticsSink::Recorded();
    // Stops the test on a count mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(got[i].name, expected[i].event);
        EXPECT_TRUE(got[i].standard);
        Json line = Json::parse(got[i].line);
        EXPECT_EQ(line["kind"], "standard");
        // Comparing whole objects also catches a field that should not be there, which looking up
        // single keys would miss.
        Json want = Json::object();
        for (auto& [k, v] : expected[i].fields) want[k] = v;
        EXPECT_EQ(line["fields"], want);
    }
    EXPECT_FALSE(fs::exists(AnalyticsSink::FilePath())) << "recording keeps events out of the file";
}

TEST_F(AnalyticsSinkTest, TextFieldsStayTextAndNamelessEventsAreDropped) {
    // A string literal is a pointer, and C++ ranks pointer to bool above a conversion to
    // std::string. Without special handling in the field type, "Deathmatch" could be stored as
    // true.
    AnalyticsFields f{{"mode", "Deathmatch"}, {"n", 3}, {"x", 0.5f}, {"b", true}};
    EXPECT_TRUE(std::holds_alternative<std::string>(f["mode"]));
    EXPECT_TRUE(std::holds_alternative<int>(f["n"]));
    EXPECT_TRUE(std::holds_alternative<float>(f["x"]));
    EXPECT_TRUE(std::holds_alternative<bool>(f["b"]));

    AnalyticsSink::StartRecording();
    AnalyticsSink::CustomEvent("", f);
    EXPECT_TRUE(AnalyticsSink::Recorded().empty());
    EXPECT_TRUE(log.Contains("Analytics event without a name was dropped"));
    AnalyticsSink::CustomEvent("Endless", {{"Level", 12}});
    ASSERT_EQ(AnalyticsSink::Recorded().size(), 1u);
    // The recorded event keeps the typed values beside its JSON line, so a test can read an int
    // without parsing.
    EXPECT_EQ(std::get<int>(AnalyticsSink::Recorded()[0].fields.at("Level")), 12);
}

}  // namespace
