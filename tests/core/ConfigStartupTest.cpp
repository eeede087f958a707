/*
 * Checks how settings travel between the preference store and the fields of Config. Most tests
 * fill the store, set the headset state, call Config::Init and compare the fields, the store and
 * the renderer or headset with what the loading rules demand. A store without a version is wiped
 * first, out-of-range values are clamped or replaced by defaults, and forced values stay out of
 * the store. Setters write their key at once, and some accept values that the next load will
 * clamp. Init works once per world unless its flag is cleared, so repeated starts need a new world
 * or that reset.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/Config.h"
#include "core/UserNotification.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/render/QualitySettings.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

using Stored = std::variant<int, float, std::string>;

// One start-up situation: what the store holds and whether a headset is present before Init, and a
// check that runs straight after it. The check gets the store as well, since many rules are about
// a field and its stored value being different.
struct Case {
    const char* name;
    std::vector<std::pair<std::string, Stored>> stored;
    bool headset;
    std::function<void(plat::PrefStore&)> check;
};

class ConfigStartupTest : public test::StartupTest {
protected:
    // Exactly one of the three tests succeeds, so the value is written with the type it was given.
    // The type matters in the tables: fov has to be 100.0f, because a plain 100 would go in as an
    // int.
    void Store(const std::string& key, const Stored& v) {
        if (auto* i = std::get_if<int>(&v)) prefs().SetInt(key, *i);
        if (auto* f = std::get_if<float>(&v)) prefs().SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&v)) prefs().SetString(key, *s);
    }
};

// Every stored case but the wipe ones starts from a store that is already at version 1.
std::vector<std::pair<std::string, Stored>> V1(std::vector<std::pair<std::string, Stored>> more) {
    // Without this entry Init would take the store for an old one and wipe it, and the values
    // under test would be gone before they were loaded.
    more.insert(more.begin(), {"ConfigVersion", 1});
    return more;
}

// The cases run in this order, but each starts from a cleared store and a new world, so one can be
// added or moved without touching the others.
const Case kCases[] = {
    {"first start on an empty store",
     {},
     true,
     [](plat::PrefStore& p) {
         EXPECT_EQ(p.GetInt("ConfigVersion"), 1);
         // The field reads 1 although nothing is stored: the default lives in the field and is not
         // written back.
         EXPECT_FALSE(p.HasKey("HighestMission"));
         EXPECT_EQ(*Config::highestMission, 1);
         EXPECT_FLOAT_EQ(*Config::menuMusic, 0.2f);
         EXPECT_FLOAT_EQ(*Config::fov, 90);
         EXPECT_EQ(*Config::aa, 2);
         EXPECT_EQ(*Config::difficultyIndex, 2);
         EXPECT_EQ(*Config::region, "US");
         EXPECT_TRUE(*Config::gazeAiming);
         // No setting key is written by a start: only the version, the run count and bindings.
         for (const char* k :
              {"menuMusic", "fov", "AA3", "difficultyIndex", "region", "gazeAiming", "refreshRate",
               "motionControllers", "useSplitAxes", "gamepadThrottle", "resIndex"}) {
             EXPECT_FALSE(p.HasKey(k)) << k;
         }
     }},
    {"wipe keeps HighestMission 5 and nothing else",
     {{"HighestMission", 5}, {"fov", 100.0f}, {"region", std::string("Asia")}},
     true,
     [](plat::PrefStore& p) {
         // With no ConfigVersion the store is wiped, and of the old keys only the mission number
         // is put back. The fov of 100 is lost and the field returns to 90.
         EXPECT_EQ(p.GetInt("HighestMission"), 5);
         EXPECT_EQ(p.GetInt("ConfigVersion"), 1);
         EXPECT_FALSE(p.HasKey("fov"));
         EXPECT_FALSE(p.HasKey("region"));
         EXPECT_EQ(*Config::highestMission, 5);
         EXPECT_FLOAT_EQ(*Config::fov, 90);
     }},
    {"wipe drops HighestMission 0",
     {{"HighestMission", 0}},
     true,
     [](plat::PrefStore& p) {
         // Zero is not worth carrying over, so the key is dropped, and the field shows its default
         // of 1.
         EXPECT_FALSE(p.HasKey("HighestMission"));
         EXPECT_EQ(*Config::highestMission, 1);
     }},
    {"stored HighestMission is clamped on load", V1({{"HighestMission", 40}}), true,
     [](plat::PrefStore&) { EXPECT_EQ(*Config::highestMission, 14); }},
    {"AA3 3 gives 2 samples", V1({{"AA3", 3}}), true, [](plat::PrefStore&) { EXPECT_EQ(*Config::aa, 2); }},
    {"AA3 4 gives 4 samples", V1({{"AA3", 4}}), true,
     [](plat::PrefStore&) {
         EXPECT_EQ(*Config::aa, 4);
         EXPECT_EQ(plat::QualitySettings::antiAliasing(), 4);
     }},
    {"AA3 7 gives 2", V1({{"AA3", 7}}), true, [](plat::PrefStore&) { EXPECT_EQ(*Config::aa, 2); }},
    {"AA3 -1 gives 2", V1({{"AA3", -1}}), true, [](plat::PrefStore&) { EXPECT_EQ(*Config::aa, 2); }},
    {"legacy AA2 1 alone gives 2", V1({{"AA2", 1}}), true,
     [](plat::PrefStore&) { EXPECT_EQ(*Config::aa, 2); }},
    {"legacy AA2 2 alone gives 4", V1({{"AA2", 2}}), true,
     [](plat::PrefStore&) { EXPECT_EQ(*Config::aa, 4); }},
    {"AA3 wins over AA2", V1({{"AA2", 2}, {"AA3", 0}}), true,
     [](plat::PrefStore&) {
         // A stored 0 is a real choice, not a missing key. AA2 alone would give 4 here, but it is
         // looked at only when AA3 is absent.
         EXPECT_EQ(*Config::aa, 0);
         EXPECT_EQ(plat::QualitySettings::antiAliasing(), 0);
     }},
    {"a damaged legacy AA2 never reaches the renderer", V1({{"AA2", INT_MAX}}), true,
     [](plat::PrefStore&) {
         EXPECT_EQ(*Config::aa, 2);
         EXPECT_EQ(plat::QualitySettings::antiAliasing(), 2);
     }},
    {"SetAA steps", V1({}), true,
     [](plat::PrefStore& p) {
         // The argument is a step, not a sample count: steps 0, 1 and 2 give 0, 2 and 4 samples,
         // and step 3 falls back to 2. AA3 holds the sample count, so step 1 stores 2.
         const int want[] = {0, 2, 4, 2};
         for (int step = 0; step < 4; ++step) {
             Config::SetAA(step);
             EXPECT_EQ(*Config::aa, want[step]) << step;
             EXPECT_EQ(p.GetInt("AA3"), want[step]);
             EXPECT_EQ(plat::QualitySettings::antiAliasing(), want[step]);
         }
     }},
    {"music clamped on load, not on set", V1({{"menuMusic", 0.8f}, {"inGameMusic", -1.0f}}), true,
     [](plat::PrefStore& p) {
         // The load holds music between 0 and 0.5, so 0.8 comes down to 0.5 and -1 goes up to 0.
         EXPECT_FLOAT_EQ(*Config::menuMusic, 0.5f);
         EXPECT_FLOAT_EQ(*Config::inGameMusic, 0);
         // The setter takes 0.8 as it is, in the field and in the store. At the next start the
         // same stored value would load as 0.5.
         Config::SetMenuMusic(0.8f);
         EXPECT_FLOAT_EQ(*Config::menuMusic, 0.8f);
         EXPECT_FLOAT_EQ(p.GetFloat("menuMusic"), 0.8f);
     }},
    {"legacy Music key on", V1({{"Music", 1}}), true,
     [](plat::PrefStore&) { EXPECT_FLOAT_EQ(*Config::menuMusic, 0.5f); }},
    {"fov 150 loads as 120", V1({{"fov", 150.0f}}), true,
     [](plat::PrefStore&) { EXPECT_FLOAT_EQ(*Config::fov, 120); }},
    {"fov 30 loads as 60, set keeps 30", V1({{"fov", 30.0f}}), true,
     [](plat::PrefStore& p) {
         EXPECT_FLOAT_EQ(*Config::fov, 60);
         // The setter does not apply the lower limit of 60, so the store again holds a value that
         // the next load will raise.
         Config::SetFov(30);
         EXPECT_FLOAT_EQ(p.GetFloat("fov"), 30);
     }},
    {"sensitivity 0 loads as 1 and SetSensitivity(0) writes nothing", V1({{"sensitivity", 0.0f}}), true,
     [](plat::PrefStore& p) {
         // The inverse is kept beside the sensitivity, 2 giving 0.5 and 4 giving 0.25. Zero has no
         // inverse, so the load replaces it and the setter refuses it.
         EXPECT_FLOAT_EQ(*Config::sensitivity, 1);
         // The case stored this key itself, so it has to go before its absence can show that the
         // setter wrote nothing.
         p.DeleteKey("sensitivity");
         Config::SetSensitivity(0);
         EXPECT_FALSE(p.HasKey("sensitivity"));
         Config::SetSensitivity(2);
         EXPECT_FLOAT_EQ(*Config::invSensitivity, 0.5f);
         EXPECT_FLOAT_EQ(p.GetFloat("sensitivity"), 2);
     }},
    {"stored sensitivity 4", V1({{"sensitivity", 4.0f}}), true,
     [](plat::PrefStore&) { EXPECT_FLOAT_EQ(*Config::invSensitivity, 0.25f); }},
    {"empty region loads as US", V1({{"region", std::string("")}}), true,
     [](plat::PrefStore&) { EXPECT_EQ(*Config::region, "US"); }},
    {"booleans: only 1 is true", V1({{"dust", 2}, {"pilot", 1}, {"voiceChat", 0}}), true,
     [](plat::PrefStore&) {
         // A stored 2 is not taken as true, though it would be in a plain conversion to bool.
         EXPECT_FALSE(*Config::dust);
         EXPECT_TRUE(*Config::pilot);
         EXPECT_FALSE(*Config::voiceChat);
     }},
    {"absent refreshRate leaves the display alone", V1({}), true,
     [](plat::PrefStore& p) {
         // A missing key must not become a request for the default rate, so the list of requests
         // is still empty after Init.
         EXPECT_TRUE(plat::Headset::Get().displayFrequencyRequests().empty());
         Config::SetRefreshRate(72);  // the current value
         EXPECT_FALSE(p.HasKey("refreshRate"));
         EXPECT_TRUE(plat::Headset::Get().displayFrequencyRequests().empty());
         Config::SetRefreshRate(90);
         EXPECT_FLOAT_EQ(p.GetFloat("refreshRate"), 90);
         ASSERT_EQ(plat::Headset::Get().displayFrequencyRequests().size(), 1u);
         EXPECT_FLOAT_EQ(plat::Headset::Get().displayFrequencyRequests()[0], 90);
     }},
    {"stored refreshRate is applied", V1({{"refreshRate", 90.0f}}), true,
     [](plat::PrefStore&) {
         ASSERT_EQ(plat::Headset::Get().displayFrequencyRequests().size(), 1u);
         EXPECT_FLOAT_EQ(plat::Headset::Get().displayFrequencyRequests()[0], 90);
     }},
    {"SetDifficulty writes always, raises only on a change", V1({}), true,
     [](plat::PrefStore& p) {
         int raised = 0;
         auto listening = Config::onDifficultyChanged->Add([&] { ++raised; });
         Config::SetDifficulty(2);
         // The fallback of -1 tells a written 2 from a missing key. 2 is also the current
         // difficulty, so the key is written but no event is raised.
         EXPECT_EQ(p.GetInt("difficultyIndex", -1), 2);
         EXPECT_EQ(raised, 0);
         Config::SetDifficulty(4);
         EXPECT_EQ(raised, 1);
         EXPECT_EQ(Config::GetDifficultyLevel().name, "Hardest");
         Config::SetDifficulty(9);  // no such row
         // A refused index leaves all three alone: the field, the store and the count of events.
         EXPECT_EQ(*Config::difficultyIndex, 4);
         EXPECT_EQ(p.GetInt("difficultyIndex"), 4);
         EXPECT_EQ(raised, 1);
     }},
    {"stored difficulty out of range keeps the default", V1({{"difficultyIndex", 7}}), true,
     [](plat::PrefStore&) {
         // The load does not clamp here: 7 becomes the default 2, not the highest row, 4.
         EXPECT_EQ(*Config::difficultyIndex, 2);
         EXPECT_EQ(Config::GetDifficultyLevel().name, "Normal");
         // An index beyond either end gives an empty name, so callers may pass one unchecked.
         EXPECT_EQ(Config::DifficultyToString(7), "");
         EXPECT_EQ(Config::DifficultyToString(-1), "");
     }},
    {"stored difficulty 0", V1({{"difficultyIndex", 0}}), true,
     [](plat::PrefStore&) { EXPECT_EQ(Config::GetDifficultyLevel().playerHealth, 400); }},
    {"a match plays Normal whatever the difficulty", V1({{"difficultyIndex", 4}}), true,
     [](plat::PrefStore&) {
         // The match overrides the difficulty only while it is being looked up. The stored 4 is
         // untouched, so clearing the flag brings Hardest back without another load.
         MultiplayerSceneManager::inMultiplayer = true;
         EXPECT_EQ(Config::GetDifficultyLevel().name, "Normal");
         MultiplayerSceneManager::inMultiplayer = false;
         EXPECT_EQ(Config::GetDifficultyLevel().name, "Hardest");
     }},
    {"SaveHighestMission bounds", V1({{"HighestMission", 3}}), true,
     [](plat::PrefStore& p) {
         // The record only goes up through this call: 2 is below the 3 already reached and changes
         // nothing.
         Config::SaveHighestMission(2);
         EXPECT_EQ(*Config::highestMission, 3);
         EXPECT_EQ(p.GetInt("HighestMission"), 3);
         // Above the last mission the number is cut to 14 before it is kept and stored.
         Config::SaveHighestMission(20);
         EXPECT_EQ(*Config::highestMission, 14);
         EXPECT_EQ(p.GetInt("HighestMission"), 14);
     }},
    {"progress reset: 0 then save 1", V1({{"HighestMission", 9}}), true,
     [](plat::PrefStore& p) {
         // The save compares with the field. With 9 still in it, saving 1 would be ignored, so a
         // reset has to zero the field first.
         Config::highestMission = 0;
         Config::SaveHighestMission(1);
         EXPECT_EQ(p.GetInt("HighestMission"), 1);
     }},
    {"flat screen forcing is for this run only",
     V1({{"gazeAiming", 1},
         {"menuInteractionPreference", 0},
         {"cockpitInteractionPreference", 1},
         {"scale", 1.5f},
         {"height", 0.3f},
         {"motionControllers", 0}}),
     false,
     [](plat::PrefStore& p) {
         // Without a headset these six settings are forced to values that work on a flat screen,
         // whatever was stored.
         EXPECT_FALSE(*Config::gazeAiming);
         EXPECT_EQ(*Config::menuInteractionPreference, Config::InteractionPreference::Cursor);
         EXPECT_EQ(*Config::cockpitInteractionPreference, Config::InteractionPreference::Cursor);
         EXPECT_EQ(*Config::motionControllers, Config::ControllerType::Gamepad);
         EXPECT_FLOAT_EQ(*Config::scale, 1);
         EXPECT_FLOAT_EQ(*Config::height, 0);
         // The store still holds the player's own choices, so they apply again at the next start
         // with a headset.
         EXPECT_EQ(p.GetInt("gazeAiming"), 1);
         EXPECT_EQ(p.GetInt("menuInteractionPreference"), 0);
         EXPECT_EQ(p.GetInt("cockpitInteractionPreference"), 1);
         EXPECT_FLOAT_EQ(p.GetFloat("scale"), 1.5f);
         EXPECT_FLOAT_EQ(p.GetFloat("height"), 0.3f);
         EXPECT_EQ(p.GetInt("motionControllers"), 0);
     }},
    {"with a headset, split axes go off outside the gamepad scheme",
     V1({{"motionControllers", 0}, {"useSplitAxes", 1}}), true,
     [](plat::PrefStore& p) {
         // A stored 0 means motion controllers when a headset is present. The flat-screen case
         // below turns the same 0 into the gamepad scheme.
         EXPECT_EQ(*Config::motionControllers, Config::ControllerType::Motion);
         EXPECT_FALSE(*Config::useSplitAxes);
         EXPECT_EQ(p.GetInt("useSplitAxes"), 1);  // switched off for this run, not in the store
     }},
    {"with a headset, split axes stay on in the gamepad scheme",
     V1({{"motionControllers", 2}, {"useSplitAxes", 1}}), true,
     [](plat::PrefStore&) { EXPECT_TRUE(*Config::useSplitAxes); }},
    {"a flat-screen player keeps split axes", V1({{"motionControllers", 0}, {"useSplitAxes", 1}}), false,
     [](plat::PrefStore&) {
         // The scheme is forced to the gamepad, and split axes are judged by the scheme in force
         // and not by the stored one. That is why they stay on here.
         EXPECT_EQ(*Config::motionControllers, Config::ControllerType::Gamepad);
         EXPECT_TRUE(*Config::useSplitAxes);
     }},
    {"maximum menu resolution", V1({{"maxResInMenu", 1}, {"resIndex", 1}}), true,
     [](plat::PrefStore&) {
         EXPECT_TRUE(*Config::maxResInMenu);
         // The flag alone changes nothing on the headset; UpdateResolution has to follow it. In
         // the menu the scale is the maximum of 1.2, outside it resolution index 1 gives 0.9.
         Config::isInMenu = true;
         Config::UpdateResolution();
         EXPECT_FLOAT_EQ(plat::Headset::Get().eyeTextureResolutionScale(), 1.2f);
         Config::isInMenu = false;
         Config::UpdateResolution();
         EXPECT_FLOAT_EQ(plat::Headset::Get().eyeTextureResolutionScale(), 0.9f);
     }},
    {"texture limit follows goodMaterials", V1({{"goodMaterials", 2}}), true,
     [](plat::PrefStore&) {
         // The two values run in opposite directions: material level 2 gives limit 0, and level 0
         // gives limit 1.
         EXPECT_EQ(plat::QualitySettings::masterTextureLimit(), 0);
         Config::SetMaterials(0);
         EXPECT_EQ(plat::QualitySettings::masterTextureLimit(), 1);
         Config::SetMaterials(7);  // unknown: unchanged
         EXPECT_EQ(plat::QualitySettings::masterTextureLimit(), 1);
     }},
};

TEST_F(ConfigStartupTest, LoadsSettingsWithTheirRulesAndWritesOnlyWhatChanges) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        prefs().DeleteAll();
        NewWorld(false);
        // The headset state and the stored values both have to be in place before Init, because
        // the loading rules depend on them together.
        plat::Headset::Get().SimulateHeadset(c.headset);
        for (auto& [k, v] : c.stored) Store(k, v);
        Config::Init();
        c.check(prefs());
    }
}

TEST_F(ConfigStartupTest, SecondInitDoesNothing) {
    Config::Init();
    // The run count goes up with each full start, so an unchanged number shows that the second
    // call stopped early.
    int run = prefs().GetInt("RunNum");
    Config::SetFov(100);
    // The store is changed behind the setter's back. Had the second Init loaded again, the field
    // would read 70 instead of 100.
    prefs().SetFloat("fov", 70);
    Config::Init();
    EXPECT_FLOAT_EQ(*Config::fov, 100);
    EXPECT_EQ(prefs().GetInt("RunNum"), run);
    // The one wipe belongs to the first call, which found a store without a version.
    EXPECT_EQ(log.Count("Deleting preferences"), 1);
}

// Each setter stores under the key the next start reads: what was set comes back.
TEST_F(ConfigStartupTest, EverySettingSetComesBackAtTheNextStart) {
    struct Row {
        const char* key;
        std::function<void()> set;
        std::function<float()> value;  // the field, as a number
        float want;
    };
    // These helpers capture a reference to the field, not its value. One row can therefore read
    // the field both before and after the world is replaced.
    auto f = [](const plat::PerWorld<float>& v) { return [&v] { return *v; }; };
    auto i = [](const plat::PerWorld<int>& v) { return [&v] { return float(*v); }; };
    auto b = [](const plat::PerWorld<bool>& v) { return [&v] { return *v ? 1.0f : 0.0f; }; };
    // A toggle's wanted value is the opposite of its default: gazeAiming starts on, so one call
    // gives 0. To add a setting, pick a value that differs from its default and lies within the
    // limits of the load, or the second start could not return it.
    const Row rows[] = {
        {"menuMusic", [] { Config::SetMenuMusic(0.3f); }, f(Config::menuMusic), 0.3f},
        {"inGameMusic", [] { Config::SetInGameMusic(0.4f); }, f(Config::inGameMusic), 0.4f},
        {"voiceVolume", [] { Config::SetVoiceVolume(0.5f); }, f(Config::voiceVolume), 0.5f},
        {"deadZone", [] { Config::SetDeadZone(0.25f); }, f(Config::deadZone), 0.25f},
        {"timeAccel", [] { Config::SetTimeAccel(0.3f); }, f(Config::timeAccel), 0.3f},
        {"scale", [] { Config::SetScale(1.5f); }, f(Config::scale), 1.5f},
        {"fov", [] { Config::SetFov(100); }, f(Config::fov), 100},
        {"height", [] { Config::SetHeight(0.25f); }, f(Config::height), 0.25f},
        {"accelerationIndex", [] { Config::SetAccelIndex(3); }, i(Config::accelerationIndex), 3},
        {"difficultyIndex", [] { Config::SetDifficulty(4); }, i(Config::difficultyIndex), 4},
        {"resIndex", [] { Config::SetResolution(3); }, i(Config::resolutionIndex), 3},
        {"effectQuality", [] { Config::SetEffects(0); }, i(Config::effectQuality), 0},
        {"goodMaterials", [] { Config::SetMaterials(2); }, i(Config::goodMaterials), 2},
        {"voiceChat", [] { Config::ToggleVoiceChat(); }, b(Config::voiceChat), 0},
        {"voicePushToTalk", [] { Config::ToggleVoicePushToTalk(); }, b(Config::voicePushToTalk), 0},
        {"gazeAiming", [] { Config::ToggleGazeAiming(); }, b(Config::gazeAiming), 0},
        {"maxResInMenu", [] { Config::ToggleMaxRes(); }, b(Config::maxResInMenu), 1},
        {"dust", [] { Config::ToggleDust(); }, b(Config::dust), 0},
        {"chromatic", [] { Config::ToggleChromatic(); }, b(Config::chromatic), 1},
        {"pilot", [] { Config::TogglePilot(); }, b(Config::pilot), 1},
        {"cockpitGlass", [] { Config::ToggleCockpitGlass(); }, b(Config::cockpitGlass), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        prefs().DeleteAll();
        NewWorld(true);
        plat::Headset::Get().SimulateHeadset(true);
        Config::Init();
        r.set();
        EXPECT_FLOAT_EQ(r.value(), r.want);
        EXPECT_TRUE(prefs().HasKey(r.key));
        // The preferences are not cleared this time. The store is what links the two worlds, so
        // the value can come back only if setter and load use the same key.
        NewWorld(true);
        plat::Headset::Get().SimulateHeadset(true);
        Config::Init();
        EXPECT_FLOAT_EQ(r.value(), r.want);
    }
}

// Values no setter writes, as damage or another program leaves them: each is held to its
// setting's rule or ignored, never cut to 32 bits or passed on as NaN.
TEST_F(ConfigStartupTest, StoredValuesOutsideTheirRulesAreIgnored) {
    sqlite3* db = nullptr;
    // The rows go in through a separate connection, because the store's own setters could not
    // write such values. The insert needs the prefs table, so the fixture's store must have
    // created it already.
    ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &db), SQLITE_OK);
    // kind 0 int, 1 float (NULL is how a NaN is kept), 2 text.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO prefs VALUES ('ConfigVersion', 0, 1), ('HighestMission', 0, 1099511627779),"
                     "('difficultyIndex', 0, 4294967300), ('fov', 1, NULL), ('menuMusic', 1, NULL),"
                     "('inGameMusic', 1, NULL), ('resIndex', 0, 2147483647), ('effectQuality', 0, -5),"
                     "('goodMaterials', 0, 99), ('refreshRate', 1, 1e999), ('pilot', 0, 4294967297),"
                     "('AA3', 0, 4294967300), ('menuInteractionPreference', 0, 7),"
                     "('gamepadThrottle', 0, -1), ('accelerationIndex', 0, 9223372036854775807),"
                     "('deadZone', 1, NULL), ('virtualGripSensitivity', 1, -1e999)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    plat::Headset::Get().SimulateHeadset(true);
    Config::Init();
    // The number is 2 to the power of 40, plus 3. Cut to 32 bits it would pass as mission 3; read
    // whole it is far too large and is clamped to 14.
    EXPECT_EQ(*Config::highestMission, 14) << "clamped like any stored value, not cut to 3";
    // 4294967300 is 2 to the power of 32, plus 4. Cut to 32 bits it would be the valid difficulty
    // 4, and the same number under AA3 would pass as 4 samples.
    EXPECT_EQ(*Config::difficultyIndex, 2);
    EXPECT_FLOAT_EQ(*Config::fov, 90);
    EXPECT_FLOAT_EQ(*Config::menuMusic, 0.2f);
    EXPECT_FLOAT_EQ(*Config::inGameMusic, 0.2f);
    EXPECT_EQ(*Config::resolutionIndex, 2);
    EXPECT_EQ(*Config::effectQuality, 1);
    EXPECT_EQ(*Config::goodMaterials, 1);
    // 1e999 is beyond the range of a double and is read as infinity, which must not reach the
    // display as a rate.
    EXPECT_FLOAT_EQ(*Config::refreshRate, 72);
    EXPECT_FALSE(*Config::pilot) << "4294967297 is not 1";
    EXPECT_EQ(*Config::aa, 2);
    EXPECT_EQ(*Config::menuInteractionPreference, Config::InteractionPreference::Pointer);
    EXPECT_NE(int(*Config::gamepadThrottle), -1);
    EXPECT_EQ(*Config::accelerationIndex, 1);
    EXPECT_FLOAT_EQ(*Config::deadZone, 0.1f);
    EXPECT_TRUE(std::isfinite(Config::virtualGripSensitivity));
    // A lower bound, so that a further damaged row does not break the test.
    EXPECT_GE(log.Count("Ignoring stored"), 13);

    // With the damaged rows gone, a key found further down could only have been written by the
    // setters.
    for (const char* key : {"fov", "menuMusic", "refreshRate"}) prefs().DeleteKey(key);
    // The setters refuse these before anything is changed: the fields keep their defaults and no
    // key appears.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        Config::SetFov(bad);
        Config::SetMenuMusic(bad);
        Config::SetRefreshRate(bad);
    }
    EXPECT_FLOAT_EQ(*Config::fov, 90);
    EXPECT_FLOAT_EQ(*Config::menuMusic, 0.2f);
    EXPECT_FALSE(prefs().HasKey("fov"));
    EXPECT_FALSE(prefs().HasKey("menuMusic"));
    EXPECT_FALSE(prefs().HasKey("refreshRate"));

    // A rate has to be above zero to be taken, so -72 and 0 leave the field at 72, and 90 replaces
    // it.
    for (auto [rate, taken] : {std::pair{-72.0f, false}, {0.0f, false}, {90.0f, true}}) {
        prefs().SetFloat("refreshRate", rate);
        Config::refreshRate = 72;
        // Clearing the flag lets Init run again in the same world. Without it the call would
        // return early and the new stored rate would never be read.
        Config::inited = false;
        Config::Init();
        EXPECT_FLOAT_EQ(*Config::refreshRate, taken ? rate : 72.0f) << rate;
    }
}

TEST_F(ConfigStartupTest, StoreThatSavesNothingIsSaidOnTheConsoleAndTheBoard) {
    // The path leads inside prefs.db, which is a file and not a folder, so opening it must fail.
    plat::PrefStore::SetCurrent(plat::PrefStore::OpenOrKeepInMemory(dir + "/prefs.db/inside/prefs.db"));
    Config::Init();
    EXPECT_TRUE(log.Contains("Settings will not be saved: could not open the preference store " + dir +
                             "/prefs.db/inside/prefs.db"));
    // Asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(UserNotification::timedNotifications->size(), 1u);
    EXPECT_NE(UserNotification::timedNotifications->front().text.find("Settings will not be saved"),
              std::string::npos);
}

}  // namespace
