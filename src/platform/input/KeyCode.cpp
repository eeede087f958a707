/*
 * Translates between key numbers and their text names, in both directions. One table, built on
 * first use and kept for the rest of the program, holds a name slot per number and a map from name
 * back to number. The slots are filled from the fixed key list and then from loops that spell out
 * the joystick buttons, and the map is derived from the filled slots. The lookups below only read
 * that table, and a number whose slot stayed empty counts as undefined.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <string>
#include <unordered_map>

namespace plat {
namespace {

struct NamedKey {
    int code;
    const char* name;
};

// Keyboard and mouse keys; joystick buttons are generated below.
constexpr NamedKey kNamedKeys[] = {
    {0, "None"},
    {8, "Backspace"},
    {9, "Tab"},
    {12, "Clear"},
    {13, "Return"},
    {19, "Pause"},
    {27, "Escape"},
    {32, "Space"},
    {33, "Exclaim"},
    {34, "DoubleQuote"},
    {35, "Hash"},
    {36, "Dollar"},
    {37, "Percent"},
    {38, "Ampersand"},
    {39, "Quote"},
    {40, "LeftParen"},
    {41, "RightParen"},
    {42, "Asterisk"},
    {43, "Plus"},
    {44, "Comma"},
    {45, "Minus"},
    {46, "Period"},
    {47, "Slash"},
    {48, "Alpha0"},
    {49, "Alpha1"},
    {50, "Alpha2"},
    {51, "Alpha3"},
    {52, "Alpha4"},
    {53, "Alpha5"},
    {54, "Alpha6"},
    {55, "Alpha7"},
    {56, "Alpha8"},
    {57, "Alpha9"},
    {58, "Colon"},
    {59, "Semicolon"},
    {60, "Less"},
    {61, "Equals"},
    {62, "Greater"},
    {63, "Question"},
    {64, "At"},
    {91, "LeftBracket"},
    {92, "Backslash"},
    {93, "RightBracket"},
    {94, "Caret"},
    {95, "Underscore"},
    {96, "BackQuote"},
    {97, "A"},
    {98, "B"},
    {99, "C"},
    {100, "D"},
    {101, "E"},
    {102, "F"},
    {103, "G"},
    {104, "H"},
    {105, "I"},
    {106, "J"},
    {107, "K"},
    {108, "L"},
    {109, "M"},
    {110, "N"},
    {111, "O"},
    {112, "P"},
    {113, "Q"},
    {114, "R"},
    {115, "S"},
    {116, "T"},
    {117, "U"},
    {118, "V"},
    {119, "W"},
    {120, "X"},
    {121, "Y"},
    {122, "Z"},
    {123, "LeftCurlyBracket"},
    {124, "Pipe"},
    {125, "RightCurlyBracket"},
    {126, "Tilde"},
    {127, "Delete"},
    {256, "Keypad0"},
    {257, "Keypad1"},
    {258, "Keypad2"},
    {259, "Keypad3"},
    {260, "Keypad4"},
    {261, "Keypad5"},
    {262, "Keypad6"},
    {263, "Keypad7"},
    {264, "Keypad8"},
    {265, "Keypad9"},
    {266, "KeypadPeriod"},
    {267, "KeypadDivide"},
    {268, "KeypadMultiply"},
    {269, "KeypadMinus"},
    {270, "KeypadPlus"},
    {271, "KeypadEnter"},
    {272, "KeypadEquals"},
    {273, "UpArrow"},
    {274, "DownArrow"},
    {275, "RightArrow"},
    {276, "LeftArrow"},
    {277, "Insert"},
    {278, "Home"},
    {279, "End"},
    {280, "PageUp"},
    {281, "PageDown"},
    {282, "F1"},
    {283, "F2"},
    {284, "F3"},
    {285, "F4"},
    {286, "F5"},
    {287, "F6"},
    {288, "F7"},
    {289, "F8"},
    {290, "F9"},
    {291, "F10"},
    {292, "F11"},
    {293, "F12"},
    {294, "F13"},
    {295, "F14"},
    {296, "F15"},
    {300, "Numlock"},
    {301, "CapsLock"},
    {302, "ScrollLock"},
    {303, "RightShift"},
    {304, "LeftShift"},
    {305, "RightControl"},
    {306, "LeftControl"},
    {307, "RightAlt"},
    {308, "LeftAlt"},
    {309, "RightCommand"},
    {310, "LeftCommand"},
    {311, "LeftWindows"},
    {312, "RightWindows"},
    {313, "AltGr"},
    {315, "Help"},
    {316, "Print"},
    {317, "SysReq"},
    {318, "Break"},
    {319, "Menu"},
    {323, "Mouse0"},
    {324, "Mouse1"},
    {325, "Mouse2"},
    {326, "Mouse3"},
    {327, "Mouse4"},
    {328, "Mouse5"},
    {329, "Mouse6"},
};

// The map's keys are views into the strings in `names`, so those strings must not change or move
// once the map is built. A copied KeyNames would hold views into its source.
struct KeyNames {
    std::array<std::string, kKeyCodeCount> names;
    std::unordered_map<std::string_view, KeyCode> byName;

    KeyNames() {
        for (const NamedKey& k : kNamedKeys) names[size_t(k.code)] = k.name;
        for (int b = 0; b < 20; ++b) names[size_t(330 + b)] = "JoystickButton" + std::to_string(b);
        // Each numbered joystick has a block of 20 codes after the unnumbered block 330..349.
        // Joystick 1 button 0 is 330 + 20 + 0 = 350 and joystick 8 button 19 is 330 + 160 + 19 =
        // 509, so kKeyCodeCount must be at least 510.
        for (int j = 1; j <= 8; ++j) {
            for (int b = 0; b < 20; ++b)
                names[size_t(330 + 20 * j + b)] = "Joystick" + std::to_string(j) + "Button" + std::to_string(b);
        }
        // This pass needs the finished names, so it runs last. Gaps such as 314 have an empty slot
        // and get no map entry.
        for (int c = 0; c < kKeyCodeCount; ++c) {
            if (c == 0 || !names[size_t(c)].empty()) byName.emplace(names[size_t(c)], KeyCode(c));
        }
    }
};

const KeyNames& Names() {
    static const KeyNames n;
    return n;
}

}  // namespace

// Out-of-range and unnamed codes both give an empty view. Other views point into the static table
// and can be kept.
std::string_view KeyCodeName(KeyCode code) {
    int c = int(code);
    if (c < 0 || c >= kKeyCodeCount) return {};
    return Names().names[size_t(c)];
}

// The spelling must match exactly, case included; `out` keeps its old value when the name is
// unknown.
bool TryParseKeyCode(std::string_view name, KeyCode& out) {
    const auto& map = Names().byName;
    auto it = map.find(name);
    if (it == map.end()) return false;
    out = it->second;
    return true;
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    KeyCode code;
    if (!TryParseKeyCode(name, code)) return std::nullopt;
    return code;
}

// The range test guards the index, so any int may be passed: 350 is defined, 314 and -1 are not.
bool IsDefinedKeyCode(int code) {
    return code == 0 || (code > 0 && code < kKeyCodeCount && !Names().names[size_t(code)].empty());
}

}  // namespace plat
