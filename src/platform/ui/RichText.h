#pragma once
// The rich-text markup of UI texts: <color=red>, <color=#RRGGBB[AA]>, <b>, <i>, <size=40|150%|1.5em>,
// <align=left|center|right|justified|flush>, <line-height=0|100%|1em> and <noparse>. A tag that is
// unknown, unterminated or has a bad value is shown as text; a closing tag with nothing open is
// dropped. Text from outside the game goes through Escape so that it always shows as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace plat {

enum class TextAlign { Left, Center, Right, Justified, Flush };

struct TextLength {
    enum class Unit { Pixels, Percent, Em };
    float value = 0;
    Unit unit = Unit::Pixels;
    friend bool operator==(const TextLength&, const TextLength&) = default;
};

struct RichStyle {
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color;
    bool hasSize = false;
    TextLength size;
    bool hasAlign = false;
    TextAlign align = TextAlign::Left;
    bool hasLineHeight = false;
    TextLength lineHeight;
    friend bool operator==(const RichStyle&, const RichStyle&) = default;
};

// A stretch of the plain text in one style.
struct RichRun {
    size_t start = 0;
    size_t length = 0;
    RichStyle style;
};

struct RichTextDoc {
    std::string plain;
    std::vector<RichRun> runs;
};

class RichText {
public:
    // Fills out (reusing its storage) with the plain text and its styled runs.
    static void Parse(std::string_view source, RichTextDoc& out);
    // The text as shown, without markup.
    static std::string Strip(std::string_view source);
    // Markup-proof text: every '<' shows as itself, so "<color=red>" stays literal.
    static std::string Escape(std::string_view text);
    // A colour name (red, white, grey, ...) or #RGB, #RGBA, #RRGGBB, #RRGGBBAA.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace plat
