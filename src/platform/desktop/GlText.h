#pragma once
// Lays a UI text out in glyphs from the font atlas: lines split at '\n', each run in its rich
// text colour, size and weight (italic leans), lines placed by the label's anchor or a run's
// <align>, spaced by the font's line height or a <line-height>. Storage is reused, so a steady
// frame allocates nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/desktop/FlatVertex.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace plat {

class GlFont;
class RectTransform;

// Text to lay out in a rectangle of a RectTransform's local space: a label's, or a cell of a
// widget that draws its own text (a table's). `toDrawn` takes that space to the space drawn in.
struct TextBlock {
    const std::string& plain;
    const std::vector<RichRun>& runs;  // empty: all in the block's own style
    const Matrix4x4& toDrawn;
    Rect rect;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::white();  // as drawn (tint applied)
    Color tint = Color::white();   // applied to rich-text colours
    bool bold = false;
    bool wrap = true;
    bool truncate = false;
};

class GlText {
public:
    explicit GlText(GlFont& font) : font_(font) { lines_.reserve(64); }

    // Appends the label's glyph quads to `out`; pixelsPerUnit is how many screen pixels one of
    // the canvas's units covers, so glyphs are rasterised at the size they are seen.
    void Append(const Text& text, const Matrix4x4& toDrawn, float pixelsPerUnit, std::vector<FlatVertex>& out);
    void Append(const TextBlock& block, float pixelsPerUnit, std::vector<FlatVertex>& out);

private:
    struct Line {
        std::size_t begin = 0, end = 0;  // bytes of the plain text
        float width = 0, height = 0, ascent = 0;
        int align = -1;  // a run's <align> (TextAlign), or -1 for the anchor's
        std::size_t run = 0;  // the style run at `begin`, to resume the walk there
        bool fixedHeight = false;  // set by a <line-height> at its break, even to 0
    };
    GlFont& font_;
    std::vector<Line> lines_;
};

}  // namespace plat
