/*
 * Holds a colour as four floats with named constants, blending and arithmetic. The operators do
 * not clamp, so results may leave 0..1 until they are written as text, where each channel is
 * limited again.
 */
#pragma once
// Linear RGBA colour with components 0..1.
#include <algorithm>
#include <string>
#include <string_view>

namespace plat {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure yellow: the channels are 255, 235 and 4 out of 255, so it prints as "FFEB04".
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Alpha is blended like the other channels, and t outside 0..1 gives one of the ends.
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Scales alpha too: white times 0.5 is half transparent. Follow with WithAlpha to dim a colour
    // and keep its opacity.
    friend Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    // Equal within 0.0001 per channel, which is finer than one byte step (about 0.0039). Such
    // equality is not transitive, so it does not suit keys or deduplication.
    friend bool operator==(const Color& x, const Color& y) {
        auto near = [](float p, float q) { return p - q < 1e-4f && q - p < 1e-4f; };
        return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
    }

    // "#RRGGBB" or "#RRGGBBAA" (the hash is optional); false on anything else.
    static bool TryParseHtml(std::string_view text, Color& out);
    // "RRGGBB" / "RRGGBBAA", upper case, as rich-text colour tags want.
    std::string ToHtmlRGB() const;
    std::string ToHtmlRGBA() const;
};

}  // namespace plat
