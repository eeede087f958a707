#pragma once
// Labels in the UI's own face (content/resources/Fonts/Default.json), through FreeType.
#include <string>
#include <vector>

#include "Canvas.h"

class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The first of `files` that opens; false, with the reason, when none does.
    bool Open(const std::vector<std::string>& files, std::string& why);
    // Width in pixels of `text` at `pixels` high.
    float Width(const std::string& text, int pixels);
    // `text` with its baseline's left end at `at`.
    void Draw(Canvas& canvas, Point at, const std::string& text, int pixels, Rgba colour);

private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
};
