/*
 * Checks the rich text parser and the label widget that shows its result. Parsing turns tagged
 * source into plain text and a list of style runs that index into it; stripping gives the plain
 * text alone, and escaping rewrites a string so that parsing shows it as written. Tests find the
 * style of a character through the run that covers it. What is not a known, well-formed tag stays
 * in the text as ordinary characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTest.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {

TEST(RichTextTest, PlainTextOfWhatTheGameWrites) {
    struct Case {
        const char* source;
        const char* shown;
    };
    // Tag names match in any letter case. Alignment and line-height tags vanish, but the line
    // breaks beside them stay.
    const Case cases[] = {
        {"<b><i>bold <color=red>red</color></i></b> plain", "bold red plain"},
        {"<size=40><color=yellow><b>!</b></color></size> Destroy: <color=grey>Pending</color>\n", "! Destroy: Pending\n"},
        {"<align=left>TARGET:<line-height=0>\n<align=right>NONE", "TARGET:\nNONE"},
        {"<align=left>Armour<line-height=0>\n<align=right>100<line-height=1em>\n", "Armour\n100\n"},
        {"<COLOR=#FF0000>STALL</Color>", "STALL"},
        {"<color=#6666ffff>Blue 3</color>", "Blue 3"},
        {"<line-height=100%>x<size=150%>y<size=1.5em>z", "xyz"},
        // Not markup: shown as written.
        {"<color=red", "<color=red"},
        {"Hull <b", "Hull <b"},
        {"a < b and <b>c</b>", "a < b and c"},
        {"<blink>x</blink>", "<blink>x</blink>"},
        {"<color=notacolour>x", "<color=notacolour>x"},
        {"<size=big>x", "<size=big>x"},
        {"<>", "<>"},
        {"</color=red>", "</color=red>"},
        // A closing tag with nothing open is dropped; an opening one may stay open.
        {"x</color>y</b>", "xy"},
        {"<color=red>open", "open"},
        {"<noparse><b>raw</b></noparse> <b>b</b>", "<b>raw</b> b"},
        {"<noparse>unclosed <i>", "unclosed <i>"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Strip(c.source), c.shown) << "source: " << c.source;
}

TEST(RichTextTest, RunsCarryNestedStyles) {
    RichTextDoc doc;
    RichText::Parse("<b>A<color=#FF000080><i>B</i>C</color></b>D", doc);
    ASSERT_EQ(doc.plain, "ABCD");
    // A new run starts where the style changes: A is bold, B is bold, italic and coloured, C drops
    // the italic, and D is plain again.
    ASSERT_EQ(doc.runs.size(), 4u);
    EXPECT_TRUE(doc.runs[0].style.bold);
    EXPECT_FALSE(doc.runs[0].style.hasColor);
    EXPECT_TRUE(doc.runs[1].style.bold && doc.runs[1].style.italic && doc.runs[1].style.hasColor);
    // The eight hex digits are red, green, blue and alpha, so 80 gives 128 of 255.
    EXPECT_EQ(doc.runs[1].style.color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_TRUE(doc.runs[2].style.hasColor && !doc.runs[2].style.italic);
    EXPECT_EQ(doc.runs[3].style, RichStyle{});
    // Positions count shown characters, not source: C is at index 2 of "ABCD".
    EXPECT_EQ(doc.runs[2].start, 2u);
    EXPECT_EQ(doc.runs[2].length, 1u);

    // Parsing into a used document replaces what it held; otherwise there would be 7 runs, not 3.
    RichText::Parse("<size=40>a<align=right>b<line-height=0>c</line-height></align></size>", doc);
    ASSERT_EQ(doc.runs.size(), 3u);
    // A number with no unit is in pixels.
    EXPECT_EQ(doc.runs[0].style.size, (TextLength{40, TextLength::Unit::Pixels}));
    EXPECT_EQ(doc.runs[1].style.align, TextAlign::Right);
    // Zero is a real line height, so a flag and not the value tells whether one was set.
    EXPECT_TRUE(doc.runs[2].style.hasLineHeight);
    EXPECT_EQ(doc.runs[2].style.lineHeight.value, 0);
}

TEST(RichTextTest, ValuesSetOnEveryRowWithoutClosingKeepTheNewest) {
    // A readout of twenty label-and-value rows opens an <align> and a <line-height> on each and
    // closes none: the last row still gets its own.
    std::string text;
    // Each row leaves two alignments and two line heights open, so 40 of each are open at the end.
    for (int i = 0; i < 20; ++i) text += "<align=left>L<line-height=0>\n<align=right>V<line-height=1em>\n";
    RichTextDoc doc;
    RichText::Parse(text, doc);
    ASSERT_FALSE(doc.runs.empty());
    const size_t lastLabel = doc.plain.size() - 4;  // "L\nV\n": the last row's label
    const RichStyle* label = nullptr;
    const RichStyle* value = nullptr;
    for (const RichRun& r : doc.runs) {
        // A run covers a character when start <= position < start + length.
        if (r.start <= lastLabel && lastLabel < r.start + r.length) label = &r.style;
        // V is two characters after L, past the line break.
        if (r.start <= lastLabel + 2 && lastLabel + 2 < r.start + r.length) value = &r.style;
    }
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->align, TextAlign::Left);
    EXPECT_EQ(value->align, TextAlign::Right);
    // The 0 opened after the label still holds at V; the 1em opens only after it.
    EXPECT_EQ(value->lineHeight.value, 0);
    // Closing as many as were opened still ends in the plain style.
    RichText::Parse(std::string(20, ' ') + [] {
        std::string open, close;
        // The same colour is nested twenty deep, so y is plain only if each closing tag takes back
        // one opening tag.
        for (int i = 0; i < 20; ++i) open += "<color=red>", close += "</color>";
        return open + "x" + close + "y";
    }(), doc);
    ASSERT_FALSE(doc.runs.empty());
    EXPECT_FALSE(doc.runs.back().style.hasColor) << "y after every colour closed";
}

TEST(RichTextTest, EscapedNamesShowLiterally) {
    // Names that are markup themselves, that close or open an unparsed section, or that hold stray
    // brackets.
    const std::string names[] = {"<color=red>Bob</color>", "</noparse><b>x", "<noparse>", "a<<b>>", "plain"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RichTextDoc doc;
        RichText::Parse(RichText::Escape(name), doc);
        EXPECT_EQ(doc.plain, name);
        // One run in the default style: escaping neither splits the name nor leaves a style
        // behind.
        ASSERT_EQ(doc.runs.size(), 1u);
        EXPECT_EQ(doc.runs[0].style, RichStyle{});
        // Inside the game's own markup it keeps the colour around it and adds none.
        RichText::Parse("<color=#ff0000ff>" + RichText::Escape(name) + "</color> 3/1", doc);
        EXPECT_EQ(doc.plain, name + " 3/1");
        EXPECT_TRUE(doc.runs[0].style.hasColor);
        // The coloured run covers exactly the name, so the score after it falls outside.
        EXPECT_EQ(doc.runs[0].length, name.size());
    }
}

// Adds nothing to the UI fixture; it keeps tests that need a canvas apart from the parser tests,
// which need none.
class TextWidgetTest : public uitest::UiTest {};

TEST_F(TextWidgetTest, LabelShowsEscapedPlayerNameAsWritten) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    auto* label = Make<Text>(c, "Name");
    label->set_text("Callsign: " + RichText::Escape("<color=red>Ace"));
    EXPECT_EQ(ui.TextOf("C/Name"), "Callsign: <color=red>Ace");
    label->set_text("<color=red>Ace");
    EXPECT_EQ(label->plainText(), "Ace");
    // The text is not set again: switching rich text off is enough for the tag to show as ordinary
    // characters.
    label->set_richText(false);
    EXPECT_EQ(label->plainText(), "<color=red>Ace");
}

}  // namespace
