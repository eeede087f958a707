/*
 * Measures and draws UTF-8 text through one FreeType face. Open must have returned true before
 * Width or Draw, which use the face it stores. Both step through the decoded characters alike and
 * pass over those that do not load.
 */
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

// UTF-8 to code points; a broken or cut-off sequence reads as '?'.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // The lead byte's high bits give the number of bytes that follow; 4 marks a byte that
        // cannot start a sequence, such as 0x97.
        const size_t more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        if (more == 4 || i + more >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, then adds six per following byte: C3 97 gives 3,
        // then 0xD7, the multiplication sign.
        char32_t cp = more == 0 ? c : c & (0x3Fu >> more);
        for (size_t k = 1; k <= more; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3Fu);
        out.push_back(cp);
        i += more + 1;
    }
    return out;
}

}  // namespace

FontFace::~FontFace() {
    // The face goes first, since closing the library also destroys its faces.
    if (face_) FT_Done_Face(FT_Face(face_));
    if (library_) FT_Done_FreeType(FT_Library(library_));
}

bool FontFace::Open(const std::vector<std::string>& files, std::string& why) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        why = "FreeType does not start";
        return false;
    }
    // Stored before any face is tried, so the destructor frees it even when none opens.
    library_ = lib;
    for (const std::string& f : files) {
        FT_Face face = nullptr;
        if (!FT_New_Face(lib, f.c_str(), 0, &face)) {
            face_ = face;
            return true;
        }
    }
    why = files.empty() ? "no font files listed" : "none of the fonts opens (first: " + files.front() + ")";
    return false;
}

float FontFace::Width(const std::string& text, int pixels) {
    FT_Face face = FT_Face(face_);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    float w = 0;
    for (char32_t cp : Decode(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) continue;
        // Advances are in 64ths of a pixel.
        w += float(face->glyph->advance.x) / 64.0f;
    }
    return w;
}

void FontFace::Draw(Canvas& canvas, Point at, const std::string& text, int pixels, Rgba colour) {
    FT_Face face = FT_Face(face_);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    float x = at.x;
    for (char32_t cp : Decode(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upward from the baseline while canvas y grows downward, hence the
        // subtraction. The pen x stays fractional, so rounding does not add up along the text.
        const int left = int(std::lround(x)) + g->bitmap_left, top = int(std::lround(at.y)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const unsigned char v = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                if (v) canvas.Blend(left + int(col), top + int(row), colour, float(v) / 255.0f);
            }
        }
        x += float(g->advance.x) / 64.0f;
    }
}
