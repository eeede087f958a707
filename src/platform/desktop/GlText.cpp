#include "platform/desktop/GlText.h"

#include <algorithm>

#include "platform/desktop/GlFont.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace plat {
namespace {

// One UTF-8 character from s at i, moving i past it; a malformed byte reads as U+FFFD.
char32_t NextChar(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0 || b >= 0xF8) return 0xFFFD;
    char32_t c = b & (0x3F >> more);
    for (; more > 0; --more) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

float Length(const TextLength& l, float base) {
    switch (l.unit) {
        case TextLength::Unit::Percent:
            return base * l.value / 100.0f;
        case TextLength::Unit::Em:
            return base * l.value;
        default:
            return l.value;
    }
}

// The style at byte `at`, walking `run` forward (runs are in order); null outside every run.
const RichStyle* StyleAt(const std::vector<RichRun>& runs, std::size_t at, std::size_t& run) {
    while (run < runs.size() && runs[run].start + runs[run].length <= at) ++run;
    if (run < runs.size() && runs[run].start <= at) return &runs[run].style;
    return nullptr;
}

}  // namespace

void GlText::Append(const Text& text, const Matrix4x4& toDrawn, float pixelsPerUnit, std::vector<FlatVertex>& out) {
    const RectTransform* rt = text.rectTransform();
    if (!rt) return;
    const TextBlock block{text.plainText(),
                          text.runs(),
                          toDrawn,
                          rt->rect(),
                          text.fontSize,
                          text.alignment,
                          text.drawnColor(),
                          text.tint,
                          false,
                          text.horizontalOverflow == HorizontalWrapMode::Wrap,
                          text.verticalOverflow == VerticalWrapMode::Truncate};
    Append(block, pixelsPerUnit, out);
}

void GlText::Append(const TextBlock& block, float pixelsPerUnit, std::vector<FlatVertex>& out) {
    const std::string& plain = block.plain;
    const Color shown = block.color;
    if (plain.empty() || shown.a <= 0) return;
    const std::vector<RichRun>& runs = block.runs;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    const float base = block.fontSize;
    const Rect r = block.rect;
    // A rectangle with no width gives nothing to wrap within: such labels run on as before.
    const bool wrap = block.wrap && r.width > 0;
    auto bold = [&](const RichStyle* st) { return block.bold || (st && st->bold); };

    // First the lines' sizes, so the block and each line can be placed.
    lines_.clear();
    Line line;
    float total = 0;
    std::size_t run = 0;
    auto endLine = [&](std::size_t end, float width) {
        line.end = end;
        line.width = width;
        if (line.height == 0 && !line.fixedHeight) {
            const int px = GlFont::ClampPixels(base * ppu);
            line.height = font_.LineHeight(px) / ppu;
            line.ascent = font_.Ascender(px) / ppu;
        }
        total += line.height;
        lines_.push_back(line);
        line = Line{};
    };
    // The last space of the line so far: where it breaks when the next glyph passes the edge.
    std::size_t breakAt = std::string::npos;
    float widthAtBreak = 0;
    for (std::size_t i = 0; i < plain.size();) {
        const std::size_t at = i;
        const std::size_t runAt = run;
        const char32_t c = NextChar(plain, i);
        const RichStyle* st = StyleAt(runs, at, run);
        if (at == line.begin) {
            line.run = runAt;
            if (st && st->hasAlign) line.align = int(st->align);
        }
        if (c == '\n') {
            // A <line-height> in force at the break sets how far the next line starts below this
            // one: 0 puts it on the same row (a label on the left, its value on the right).
            if (st && st->hasLineHeight) {
                line.height = Length(st->lineHeight, st->hasSize ? Length(st->size, base) : base);
                line.fixedHeight = true;
            }
            endLine(at, line.width);
            line.begin = i;
            breakAt = std::string::npos;
            continue;
        }
        const float size = st && st->hasSize ? Length(st->size, base) : base;
        const int px = GlFont::ClampPixels(size * ppu);
        const float unit = size / float(px);  // canvas units per rasterised pixel
        const float advance = font_.Get(c, px, bold(st)).advance * unit;
        if (wrap && c != ' ' && breakAt != std::string::npos && line.width + advance > r.width) {
            // Break at the last space and measure again from the word after it.
            endLine(breakAt, widthAtBreak);
            i = breakAt + 1;
            line.begin = i;
            run = 0;
            breakAt = std::string::npos;
            continue;
        }
        if (c == ' ') {
            breakAt = at;
            widthAtBreak = line.width;
        }
        line.width += advance;
        float h = font_.LineHeight(px) * unit;
        if (st && st->hasLineHeight) h = Length(st->lineHeight, size);
        line.height = std::max(line.height, h);
        line.ascent = std::max(line.ascent, font_.Ascender(px) * unit);
    }
    endLine(plain.size(), line.width);

    const Matrix4x4& m = block.toDrawn;
    const int anchor = int(block.alignment);
    const int col = anchor % 3, row = anchor / 3;
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    for (const Line& l : lines_) {
        // Truncated text shows the lines that fit whole above the rectangle's foot.
        if (block.truncate && top - l.height < r.y - 0.01f * l.height) break;
        run = l.run;
        int align = col;  // left, centre, right as the anchor's column
        if (l.align == int(TextAlign::Center)) align = 1;
        else if (l.align == int(TextAlign::Right)) align = 2;
        else if (l.align >= 0) align = 0;
        float pen = align == 0 ? r.xMin() : align == 1 ? r.x + (r.width - l.width) * 0.5f : r.xMax() - l.width;
        const float baseline = top - l.ascent;
        for (std::size_t i = l.begin; i < l.end;) {
            const std::size_t at = i;
            const char32_t c = NextChar(plain, i);
            const RichStyle* st = StyleAt(runs, at, run);
            const float size = st && st->hasSize ? Length(st->size, base) : base;
            const int px = GlFont::ClampPixels(size * ppu);
            const float unit = size / float(px);
            const GlFont::Glyph& g = font_.Get(c, px, bold(st));
            if (g.width > 0) {
                Color k = shown;
                if (st && st->hasColor) k = st->color * Color{block.tint.r, block.tint.g, block.tint.b, shown.a};
                const float x0 = pen + float(g.left) * unit, x1 = x0 + float(g.width) * unit;
                const float y1 = baseline + float(g.top) * unit, y0 = y1 - float(g.height) * unit;
                const float lean = st && st->italic ? 0.2f * (y1 - y0) : 0;
                const float base0 = st && st->italic ? 0.2f * (y0 - baseline) : 0;
                const Vector3 p[4] = {m.MultiplyPoint3x4({x0 + base0, y0, 0}), m.MultiplyPoint3x4({x0 + base0 + lean, y1, 0}),
                                      m.MultiplyPoint3x4({x1 + base0 + lean, y1, 0}), m.MultiplyPoint3x4({x1 + base0, y0, 0})};
                const float uv[4][2] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
                for (int v : {0, 1, 2, 0, 2, 3})
                    out.push_back({p[v].x, p[v].y, p[v].z, k.r, k.g, k.b, k.a, uv[v][0], uv[v][1]});
            }
            pen += g.advance * unit;
        }
        top -= l.height;
    }
}

}  // namespace plat
