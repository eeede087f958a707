#pragma once
// Lays a UI text out in glyphs from the font atlas: lines split at '\n', each run in its rich
// text colour, size and weight (italic leans), lines placed by the label's anchor or a run's
// <align>, spaced by the font's line height or a <line-height>. Storage is reused, so a steady
// frame allocates nothing.
#include <cstddef>
#include <vector>

#include "platform/desktop/FlatVertex.h"

namespace plat {

class GlFont;
class Text;

class GlText {
public:
    explicit GlText(GlFont& font) : font_(font) { lines_.reserve(64); }

    // Appends the label's glyph quads to `out`; pixelsPerUnit is how many screen pixels one of
    // the canvas's units covers, so glyphs are rasterised at the size they are seen.
    void Append(const Text& text, float pixelsPerUnit, std::vector<FlatVertex>& out);

private:
    struct Line {
        std::size_t begin = 0, end = 0;  // bytes of the plain text
        float width = 0, height = 0, ascent = 0;
        int align = -1;  // a run's <align> (TextAlign), or -1 for the anchor's
    };
    GlFont& font_;
    std::vector<Line> lines_;
};

}  // namespace plat
