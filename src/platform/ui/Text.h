#pragma once
// A text label. With rich text on (the default) its text is markup, read back as plainText()
// and styled runs(); text from outside the game should pass RichText::Escape first.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/engine/data/EnumNames.h"

namespace plat {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
KORVANE_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                   "LowerLeft", "LowerCenter", "LowerRight")

// Wrap breaks a line at its last space before the rectangle's right edge (a word wider than the
// rectangle keeps its own line); Overflow lets lines run past it. Truncate drops the lines that do
// not fit below the rectangle's foot; Overflow draws them past it.
enum class HorizontalWrapMode { Wrap, Overflow };
KORVANE_ENUM_NAMES(HorizontalWrapMode, "Wrap", "Overflow")
enum class VerticalWrapMode { Truncate, Overflow };
KORVANE_ENUM_NAMES(VerticalWrapMode, "Truncate", "Overflow")

class Text : public Graphic {
public:
    KORVANE_COMPONENT(Text)
    static void DescribeFields(TypeBuilder<Text>& t);

    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

    const std::string& text() const { return text_; }
    // Setting the same text again costs nothing (HUDs write theirs every frame).
    void set_text(std::string_view text);
    bool richText() const { return richText_; }
    void set_richText(bool on);

    // What the label shows.
    const std::string& plainText() const;
    const std::vector<RichRun>& runs() const;

private:
    void Parse() const;
    std::string text_;
    bool richText_ = true;
    mutable RichTextDoc doc_;
    mutable bool parsed_ = false;
};

}  // namespace plat
