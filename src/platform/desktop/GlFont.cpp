/*
 * Renders glyphs with FreeType when they are first asked for and packs them into one
 * single-channel texture. The constructor opens the faces and creates the texture; Get answers
 * from its cache, and on a miss Rasterise picks a face, Draw renders and uploads, and Place finds
 * the room. Glyphs are never evicted, and one that found no room stays cached as blank. The
 * constructor, Get and the destructor make GL calls, so the context owning the texture must be
 * current.
 */
#include "platform/desktop/GlFont.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/Resources.h"

namespace plat {
namespace {

// FlatVertex's default coordinate lies 2 texels in, the middle of this block, so linear filtering
// there blends white with white.
constexpr int kWhiteBlock = 4;  // texels of white at the atlas's corner
constexpr int kPad = 1;         // between glyphs, so filtering does not bleed

// The character takes the low 32 bits, the size the next 16 and the bold flag bit 48. Sizes must
// stay below 65536 or they would run into the flag.
std::uint64_t Key(char32_t c, int pixels, bool bold) {
    return std::uint64_t(c) | (std::uint64_t(pixels) << 32) | (std::uint64_t(bold) << 48);
}

// Faces are read through the content reader (a regular file of bounded size, so a FIFO or a
// device listed by mistake cannot hang the start) and kept in memory for FreeType.
void OpenAll(FT_Library lib, const std::vector<std::string>& files, std::vector<FT_Face>& out,
             std::vector<std::unique_ptr<std::string>>& bytes) {
    // A file that fails is logged and skipped. The others keep their listed order, which is the
    // order in which Rasterise tries them.
    for (const std::string& f : files) {
        // FreeType does not copy a memory font, so the bytes must outlive the face. Holding each
        // string through a pointer keeps its bytes in place when the vector grows.
        auto data = std::make_unique<std::string>();
        if (!Content::ReadFile(f, *data)) {
            Log::WarningFormat("Font '{0}' could not be opened: not a readable file of at most {1} MiB", f,
                               Content::kMaxFileBytes >> 20);
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(data->data()), FT_Long(data->size()), 0,
                               &face) != 0) {
            Log::WarningFormat("Font '{0}' could not be opened: not a font FreeType reads", f);
            continue;
        }
        // Sizes and line metrics scale from the outlines; a bitmap-only face has none (its units
        // per EM is 0) and would make every line height NaN.
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            Log::WarningFormat("Font '{0}' is skipped: it has no outlines (a bitmap-only face)", f);
            // The face must be closed before its bytes are freed at the end of this pass.
            FT_Done_Face(face);
            continue;
        }
        out.push_back(face);
        bytes.push_back(std::move(data));
    }
}

}  // namespace

GlFont::GlFont(const std::vector<std::string>& regular, const std::vector<std::string>& bold) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error_ = "FreeType did not start";
        return;
    }
    library_ = lib;
    std::vector<FT_Face> faces;
    OpenAll(lib, regular, faces, fileBytes_);
    for (FT_Face f : faces) regular_.push_back({f});
    faces.clear();
    OpenAll(lib, bold, faces, fileBytes_);
    for (FT_Face f : faces) bold_.push_back({f});
    // Construction carries on without a face, so the texture and its white block still exist; ok()
    // reports the error.
    if (regular_.empty()) error_ = "no font face could be opened";

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<unsigned char> clear(size_t(kAtlasSize) * kAtlasSize, 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        std::fill_n(clear.begin() + y * kAtlasSize, kWhiteBlock, static_cast<unsigned char>(255));
    // Texels are one byte each, so rows are packed without padding to multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    // Coverage is alpha over white, so the vertex colour tints glyphs and blocks alike.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The first row of glyphs begins to the right of the white block.
    shelfX_ = kWhiteBlock + kPad;
    glyphs_.reserve(1024);
}

// Faces are closed before the library that made them. Their file bytes are a member, so they are
// still alive while this body runs.
GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
    for (auto* list : {&regular_, &bold_}) {
        for (Face& f : *list) FT_Done_Face(f.face);
    }
    if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<GlFont> GlFont::LoadDefault() {
    std::vector<std::string> regular, bold;
    // A missing or malformed document leaves both lists empty; the font is still built, and ok()
    // then says why it cannot be used.
    if (auto doc = Resources::LoadJson("Fonts/Default"); doc && doc->is_object()) {
        const std::string folder = Resources::Root() + "/Fonts/";
        auto read = [&](const char* key, std::vector<std::string>& out) {
            auto it = doc->find(key);
            if (it == doc->end() || !it->is_array()) return;
            for (const Json& f : *it) {
                if (!f.is_string()) continue;
                const std::string name = f.get<std::string>();
                // A name starting with a slash is taken as an absolute path, others as relative to
                // the font folder.
                out.push_back(!name.empty() && name[0] == '/' ? name : folder + name);
            }
        };
        read("regular", regular);
        read("bold", bold);
    }
    return std::make_unique<GlFont>(regular, bold);
}

bool GlFont::ok(std::string& why) const {
    if (error_.empty()) return true;
    why = error_;
    return false;
}

int GlFont::ClampPixels(float pixels) {
    // A few sizes only, the next one up from what is seen: text whose seen size drifts (a panel
    // coming nearer) reuses its glyphs instead of filling the atlas with near-copies.
    static constexpr int kLadder[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 28,
                                      32, 36, 40, 48, 56, 64, 80, 96, 112, 128};
    for (int step : kLadder) {
        // A quarter pixel of tolerance avoids a needless step up: 13.2 still gives 13, while 13.3
        // gives 14. Sizes beyond the ladder fall through to the maximum.
        if (float(step) >= pixels - 0.25f) return step;
    }
    return kMaxPixels;
}

float GlFont::LineHeight(int pixels) const {
    if (regular_.empty()) return float(pixels);
    const FT_Face f = regular_[0].face;
    // Face metrics are in design units: a height of 2400 with 2000 units per EM gives 24 pixels at
    // size 20. The first regular face sets the metric for bold text too, so lines keep one
    // spacing.
    return float(f->height) * float(pixels) / float(f->units_per_EM);
}

float GlFont::Ascender(int pixels) const {
    if (regular_.empty()) return float(pixels);
    const FT_Face f = regular_[0].face;
    return float(f->ascender) * float(pixels) / float(f->units_per_EM);
}

const GlFont::Glyph& GlFont::Get(char32_t c, int pixels, bool bold) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    // Without bold faces the flag is dropped before the key is made, so bold and regular requests
    // share one cached glyph.
    bold = bold && !bold_.empty();
    const std::uint64_t key = Key(c, pixels, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, Rasterise(c, pixels, bold)).first->second;
}

// Tries the bold faces if asked, then the regular ones, then a replacement character. Index 0
// means the face lacks the character, and a face that fails to draw it is passed over in the same
// way.
GlFont::Glyph GlFont::Rasterise(char32_t c, int pixels, bool bold) {
    Glyph g;
    if (bold) {
        for (size_t i = 0; i < bold_.size(); ++i) {
            const unsigned index = FT_Get_Char_Index(bold_[i].face, FT_ULong(c));
            if (index != 0 && Draw(bold_[i], index, pixels, g)) {
                // Faces are numbered with the regular ones first: with 2 regular faces, the first
                // bold one is 2.
                g.face = int(regular_.size() + i);
                return g;
            }
        }
    }
    for (size_t i = 0; i < regular_.size(); ++i) {
        const unsigned index = FT_Get_Char_Index(regular_[i].face, FT_ULong(c));
        if (index != 0 && Draw(regular_[i], index, pixels, g)) {
            g.face = int(i);
            return g;
        }
    }
    if (regular_.empty()) return g;
    Face& first = regular_[0];
    // The replacement is U+FFFD, or a question mark if the face lacks it; should both be missing,
    // index 0 draws the face's own missing-glyph shape. Face -1 marks the result as a substitute.
    unsigned index = FT_Get_Char_Index(first.face, 0xFFFD);
    if (index == 0) index = FT_Get_Char_Index(first.face, '?');
    Draw(first, index, pixels, g);
    g.face = -1;
    return g;
}

// Returns false when FreeType fails, which sends Rasterise to the next face. An empty glyph or a
// full atlas counts as success, since another face would not help.
bool GlFont::Draw(Face& f, unsigned index, int pixels, Glyph& g) {
    // The size is state inside the FreeType face, so it is remembered and set again only when it
    // changes.
    if (f.setPixels != pixels) {
        if (FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(pixels)) != 0) return false;
        f.setPixels = pixels;
    }
    if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is in 64ths of a pixel: 640 means 10 pixels.
    g.advance = float(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    if (g.width == 0 || g.height == 0) return true;  // a space
    int x = 0, y = 0;
    if (!Place(g.width, g.height, x, y)) {
        // The advance is kept, so text holds its spacing around the glyph that is not drawn.
        g.width = g.height = 0;
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Bitmap rows can be longer than the glyph is wide, so GL is told their real length. It is
    // reset afterwards because the setting would otherwise distort later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, std::abs(bm.pitch));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, bm.buffer);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const float s = 1.0f / float(kAtlasSize);
    // Bitmap rows run downwards from the glyph's top, so v0 is its top edge.
    g.u0 = float(x) * s;
    g.v0 = float(y) * s;
    g.u1 = float(x + g.width) * s;
    g.v1 = float(y + g.height) * s;
    return true;
}

// Fills the atlas in rows from left to right. When a glyph does not fit the current row, a new one
// starts below the tallest glyph so far: a row at 0 with height 20 is followed by one at 21.
bool GlFont::Place(int w, int h, int& x, int& y) {
    if (shelfX_ + w + kPad > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfH_ + kPad;
        shelfH_ = 0;
    }
    if (shelfY_ == 0 && shelfX_ < kWhiteBlock + kPad) shelfX_ = kWhiteBlock + kPad;
    if (shelfY_ + h > kAtlasSize || w + kPad > kAtlasSize) {
        // Warned about once, as each further new glyph could end up here.
        if (!fullWarned_) Log::Warning("Glyph atlas full: new glyphs are not drawn");
        fullWarned_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    // The padding is added to the right: a glyph 10 wide placed at 5 moves the next one to 16.
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

}  // namespace plat
