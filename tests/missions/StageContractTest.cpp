// Stage contracts: every registered mission's stages find what their scripts look up in the
// scenes, chatter files and maps the game ships; and a copy of the content with an object or a
// radio line taken out is caught, naming the mission, the stage and what is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "missions/MissionScript.h"
#include "support/MissionTestSupport.h"
#include "missions/StageContract.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/Templates.h"
#include "support/TempContent.h"
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class StageContractTest : public test::MissionsTest {
protected:
    static Mission* Find(const std::string& title) {
        for (const auto& m : registry().missions)
            if (m->title == title) return m.get();
        return nullptr;
    }
    // Every stage of `m`, checked in the scene it runs in (an in-place stage in the scene before
    // it). No mission is current, so the scenes only load.
    std::vector<std::string> Check(Mission* m) {
        registry().currentMission = nullptr;
        m->ResetMission(false);
        std::map<std::string, std::vector<MissionStage*>> byScene;
        std::string scene;
        for (const auto& [id, s] : m->stages) {
            if (!s->sceneName.empty()) scene = s->sceneName;
            byScene[scene].push_back(s.get());
        }
        std::vector<std::string> missing;
        for (const auto& [name, stages] : byScene) {
            if (name.empty()) {
                for (MissionStage* s : stages) {
                    for (const std::string& what : StageContract::MissingContent(*s))
                        missing.push_back(MissionScript::Where(*s) + ": " + what);
                }
                continue;
            }
            if (!LoadScene(name, 200)) {
                missing.push_back(MissionScript::Where(*stages.front()) + ": no scene '" + name + "'");
                continue;
            }
            for (MissionStage* s : stages) {
                for (const std::string& what : StageContract::Missing(*s))
                    missing.push_back(MissionScript::Where(*s) + " in '" + name + "': " + what);
            }
        }
        return missing;
    }
    static std::string Lines(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& l : v) out += l + "\n";
        return out;
    }
};

TEST_F(StageContractTest, EveryRegisteredMissionFindsWhatItsStagesLookUpInTheShippedContent) {
    int stages = 0;
    for (const auto& m : registry().missions) {
        const std::vector<std::string> missing = Check(m.get());
        EXPECT_TRUE(missing.empty()) << Lines(missing);
        stages += int(m->stages.size());
    }
    EXPECT_EQ(stages, 202 + 7 + 12 + 8 + 6 + 6 + 6 + 10 + 6 + 6 + 6 + 6 + 1 + 14 + 7 + 2 + 6)
        << "survival, practice, the tutorial and the fourteen campaign missions have their stages";
    // Survival's contracts say what its script looks up, so the check above has something to find.
    Mission* survival = Find("Survival");
    ASSERT_NE(survival, nullptr);
    const StageContract& fight1 = survival->stages.at(1)->needs;
    ASSERT_EQ(fight1.spawners.size(), 1u);
    EXPECT_EQ(fight1.spawners[0].object, "EnemySpawner");
    EXPECT_EQ(fight1.spawners[0].types, (std::vector<EnemyType>{EnemyType::Light, EnemyType::Heavy, EnemyType::Quick}));
    EXPECT_EQ(survival->stages.at(9)->needs.spawners[0].types, std::vector<EnemyType>{EnemyType::Frigate});
    EXPECT_EQ(survival->stages.at(5)->needs.templates, (std::vector<std::string>{"WarpBlip", "Spawn Pickup"}));
    const StageContract& dock = survival->stages.at(201)->needs;
    EXPECT_EQ(dock.hangars, std::vector<int>{1});
    ASSERT_EQ(dock.lines.size(), 2u);
    EXPECT_EQ(dock.lines[0].key, "ProceedToDock");
    EXPECT_EQ(dock.lines[1].key, "FinishedEndless");
}

// A copy of the shipped content with the spawner taken out of "Deep Space", the spawner of
// "Nebula" stripped of its frigate and the end-of-survival line out of the general chatter.
TEST_F(StageContractTest, ACopyOfTheContentWithoutWhatAStageLooksUpFailsNamingMissionStageAndWhat) {
    const std::string shipped = plat::Content::Dir();
    const std::string dir = test::MakeTempDir("korvane-contract");
    ASSERT_FALSE(dir.empty());
    fs::copy(shipped, dir, fs::copy_options::recursive);
    auto edit = [&](const std::string& relative, auto change) {
        const std::string path = dir + "/" + relative;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plat::Json j;
        std::string why;
        ASSERT_TRUE(plat::ParseJson(text, j, why)) << why;
        change(j);
        std::ofstream(path) << j.dump(2);
    };
    edit("scenes/Deep Space.json", [](plat::Json& scene) {
        auto& objects = scene["objects"];
        const size_t before = objects.size();
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if ((*it)["name"] == "EnemySpawner") {
                objects.erase(it);
                break;
            }
        }
        EXPECT_EQ(objects.size(), before - 1);
    });
    edit("scenes/Nebula.json", [](plat::Json& scene) {
        for (auto& o : scene["objects"]) {
            if (o["name"] == "EnemySpawner") o["components"][0].erase("frigate");
        }
    });
    edit("resources/Chatter/general.json", [](plat::Json& lines) {
        for (auto it = lines.begin(); it != lines.end();) it = (*it)["key"] == "FinishedEndless" ? lines.erase(it) : it + 1;
    });
    plat::Content::SetDir(dir);
    plat::Templates::ClearCache();
    std::vector<std::string> missing = Check(Find("Survival"));
    plat::Content::SetDir(shipped);
    plat::Templates::ClearCache();
    std::error_code ec;
    fs::remove_all(dir, ec);

    // Fights 1, 3, 5 of every six are in "Deep Space": 50 of the hundred. "Nebula" holds fights
    // 4, 10, 16 ...: of them only the frigate fights (10, 40, 70, 100) need the frigate.
    int deepSpace = 0, frigate = 0;
    for (const std::string& l : missing) {
        deepSpace += l.ends_with(" in 'Deep Space': no scene object 'EnemySpawner'");
        frigate += l.ends_with(" in 'Nebula': spawner 'EnemySpawner' has no Frigate template");
    }
    EXPECT_EQ(deepSpace, 50) << Lines(missing);
    EXPECT_EQ(frigate, 4) << Lines(missing);
    auto has = [&](const std::string& line) { return std::find(missing.begin(), missing.end(), line) != missing.end(); };
    EXPECT_TRUE(has("Mission 'Survival' stage 1 in 'Deep Space': no scene object 'EnemySpawner'"));
    EXPECT_TRUE(has("Mission 'Survival' stage 19 in 'Nebula': spawner 'EnemySpawner' has no Frigate template"));
    EXPECT_TRUE(has("Mission 'Survival' stage 201 in 'Base': no General line 'FinishedEndless' in Chatter/general"));
    EXPECT_EQ(missing.size(), size_t(deepSpace + frigate + 1)) << Lines(missing);
}

// A script's lookups go through the helpers, which name where they failed and catch a name the
// stage did not declare (so the content test would not see it).
TEST_F(StageContractTest, ALookupNamesTheMissionStageAndWhatIsMissingAndAnUndeclaredName) {
    Mission* m = AddMission("Lookups", 0, [](Mission* mm) {
        MissionStage* s = AddStage(mm, "");
        s->needs.SpawnerWith("Spawner A", {EnemyType::Light}).Object("Beacon");
    });
    m->ResetMission(false);
    const MissionStage& s = *m->stages.at(0);
    EXPECT_EQ(MissionScript::Spawner(s, "Spawner A"), nullptr);
    EXPECT_EQ(log.Count("Mission 'Lookups' stage 0: no scene object 'Spawner A'"), 1);
    EXPECT_EQ(log.Count("which its stage contract does not declare"), 0);
    EXPECT_EQ(MissionScript::SceneObject(s, "Nowhere"), nullptr);
    EXPECT_EQ(log.Count("Mission 'Lookups' stage 0: looks up 'Nowhere', which its stage contract does not declare"), 1);
    EXPECT_EQ(log.Count("Mission 'Lookups' stage 0: no scene object 'Nowhere'"), 1);
}

}  // namespace
