/*
 * Checks the table that links key names to numeric codes, in both directions. Known pairs are
 * pinned to fixed numbers, then the whole code range is walked to show that each defined code
 * survives a trip through its name. Last come texts that look like keys but must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/KeyCode.h"

using namespace plat;

namespace {

struct Named {
    const char* name;
    int code;
};

// The numbers stored bindings and default tables rely on.
const Named kKnown[] = {
    {"None", 0},        {"Backspace", 8},         {"Tab", 9},
    {"Return", 13},     {"Escape", 27},           {"Space", 32},
    {"Alpha0", 48},     {"Alpha9", 57},           {"A", 97},
    {"S", 115},         {"Z", 122},               {"F1", 282},
    {"F15", 296},       {"UpArrow", 273},         {"DownArrow", 274},
    {"RightArrow", 275}, {"LeftArrow", 276},      {"RightShift", 303},
    {"LeftShift", 304}, {"LeftCommand", 310},     {"Mouse0", 323},
    {"Mouse6", 329},    {"JoystickButton0", 330}, {"JoystickButton5", 335},
    {"JoystickButton19", 349}, {"Joystick1Button0", 350}, {"Joystick1Button5", 355},
    {"Joystick2Button0", 370}, {"Joystick8Button0", 490}, {"Joystick8Button19", 509},
};

TEST(KeyCode, NamesAndNumbersMatchTheClassicTable) {
    for (const Named& k : kKnown) {
        // Adds the key's name to any failure inside the loop, since the number alone would not
        // show which row broke.
        SCOPED_TRACE(k.name);
        EXPECT_EQ(KeyCodeName(KeyCode(k.code)), k.name);
        KeyCode parsed = KeyCode::Escape;
        ASSERT_TRUE(TryParseKeyCode(k.name, parsed));
        EXPECT_EQ(int(parsed), k.code);
    }
    // Joystick buttons come in blocks of 20: the unnumbered block starts at 330 and joystick n at
    // 330 + 20n. So joystick 2 starts at 370, and button 19 of joystick 8 is 490 + 19 = 509.
    EXPECT_EQ(int(KeyCode::Joystick2Button0), 370);
    EXPECT_EQ(int(KeyCode::JoystickButton19), 349);
}

TEST(KeyCode, EveryDefinedCodeRoundTripsThroughItsName) {
    int defined = 0;
    for (int c = 0; c < kKeyCodeCount; ++c) {
        // The range has gaps. An undefined code must give an empty name, not a placeholder that
        // could be stored and then fail to parse.
        if (!IsDefinedKeyCode(c)) {
            EXPECT_TRUE(KeyCodeName(KeyCode(c)).empty()) << c;
            continue;
        }
        ++defined;
        std::string_view name = KeyCodeName(KeyCode(c));
        ASSERT_FALSE(name.empty()) << c;
        auto back = ParseKeyCode(name);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(int(*back), c) << name;
    }
    // Every joystick button of the nine button blocks has a name.
    for (int c = 330; c <= 509; ++c) EXPECT_TRUE(IsDefinedKeyCode(c)) << c;
    EXPECT_GT(defined, 300);
    // Codes just outside either end must also give an empty name, so the lookup has to check its
    // bounds before indexing.
    EXPECT_TRUE(KeyCodeName(KeyCode(-1)).empty());
    EXPECT_TRUE(KeyCodeName(KeyCode(kKeyCodeCount)).empty());
}

TEST(KeyCode, TextsThatNameNoKeyFailToParse) {
    // Stored axis names must read as "no key" so a binding falls back to an axis.
    for (const char* text : {"", "space", "SPACE", " Space", "Space ", "Axis 3", "J1 Axis 2", "335",
                             "JoystickButton20", "Joystick0Button0", "Joystick9Button0", "Joystick1Button20",
                             "Mouse7", "F16", "Alpha10", "joystickbutton5"}) {
        // Starts from a real key that none of the texts name, so any write to the output by a
        // failed parse shows up.
        KeyCode out = KeyCode::Tab;
        EXPECT_FALSE(TryParseKeyCode(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, KeyCode::Tab) << "a failed parse must leave the output alone";
        EXPECT_FALSE(ParseKeyCode(text).has_value()) << text;
    }
}

}  // namespace
