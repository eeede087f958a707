#pragma once
// Glyphs from font files through FreeType, rasterised on first use into one GL atlas that the
// renderer's flat geometry samples (its corner holds a white block, so untextured UI shares the
// batch). Faces are tried in order for each character, so a later file fills what an earlier one
// lacks; a character none has shows as the first face's replacement glyph (U+FFFD, else '?').
// Bold text tries the bold faces first. FreeType stays inside this file pair.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plat {

class GlFont {
public:
    static constexpr int kAtlasSize = 1024;
    // Pixel sizes are kept to this range, so one atlas holds what a screen shows.
    static constexpr int kMinPixels = 6, kMaxPixels = 128;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
        int width = 0, height = 0;              // bitmap pixels
        int left = 0, top = 0;                  // pen to bitmap's top-left, y up
        float advance = 0;                      // pixels
        // Which face drew it: its place among the regular faces, bold ones counted after them;
        // -1 for the replacement.
        int face = -1;
    };

    GlFont(const std::vector<std::string>& regular, const std::vector<std::string>& bold);
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    // The faces in content/resources/Fonts/Default.json.
    static std::unique_ptr<GlFont> LoadDefault();

    // False with why when no regular face could be opened. Files that are not regular, larger
    // than the content limit, not fonts, or bitmap-only faces are skipped with a warning.
    bool ok(std::string& why) const;
    unsigned texture() const { return texture_; }
    // The glyph of a character at a pixel size, rasterised now if it is new (kept for the font's
    // life, so the reference stays good).
    const Glyph& Get(char32_t c, int pixels, bool bold);
    // Line spacing and the baseline's depth below a line's top, at a pixel size.
    float LineHeight(int pixels) const;
    float Ascender(int pixels) const;
    // The size glyphs are rasterised at for text seen `pixels` high: one of a fixed ladder.
    static int ClampPixels(float pixels);

private:
    struct Face {
        FT_FaceRec_* face = nullptr;
        int setPixels = 0;
    };
    Glyph Rasterise(char32_t c, int pixels, bool bold);
    bool Draw(Face& f, unsigned index, int pixels, Glyph& g);
    bool Place(int w, int h, int& x, int& y);

    FT_LibraryRec_* library_ = nullptr;
    std::vector<Face> regular_, bold_;
    // The font files' bytes, which FreeType reads from for the faces' lives.
    std::vector<std::unique_ptr<std::string>> fileBytes_;
    std::string error_;
    unsigned texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool fullWarned_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace plat
