/*
 * Draws smooth-edged shapes into a buffer of float RGB and saves it as an 8-bit PNG. Each basic
 * shape hands Cover a bounding box and a function of a pixel's centre, and Cover passes the
 * resulting coverage to Blend. Coordinates are in pixels with y growing downward, and later shapes
 * blend over earlier ones, so the order of calls is the stacking order.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Projects p onto the line and clamps to the ends: with a = (0,0), b = (10,0) and p = (13,4), t is
// 1.3, clamped to 1, and the distance is 5. A segment of no length is treated as a point.
float SegmentDistance(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0;
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Even-odd test: each edge that a ray from p towards +x crosses flips the answer, so winding does
// not matter. The uneven comparison skips level edges, which would otherwise divide by zero, and
// counts a shared corner once.
bool Inside(const std::vector<Point>& poly, Point p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba background)
    : width_(width), height_(height), rgb_(size_t(width) * size_t(height) * 3) {
    for (size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = background.r;
        rgb_[i + 1] = background.g;
        rgb_[i + 2] = background.b;
    }
}

// Moves the pixel towards the colour by alpha times coverage: 0.2 towards 1 at alpha 0.5 and
// coverage 0.5 gives 0.4.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = Clamp01(coverage) * c.a;
    if (a <= 0) return;
    float* px = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    px[0] += (c.r - px[0]) * a;
    px[1] += (c.g - px[1]) * a;
    px[2] += (c.b - px[2]) * a;
}

template <class F>
void Canvas::Cover(float x0, float y0, float x1, float y1, Rgba c, F coverage) {
    // One pixel extra on each side leaves room for the soft edge; a box wholly outside the picture
    // leaves the loops empty.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(width_ - 1, int(std::ceil(x1)) + 1),
              iy1 = std::min(height_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) Blend(x, y, c, coverage(Point{float(x) + 0.5f, float(y) + 0.5f}));
}

void Canvas::FillCircle(Point o, float radius, Rgba c) {
    // Tiny circles keep half a pixel of radius so they still show. Coverage falls from 1 to 0 over
    // one pixel: for radius 5, from 4.5 to 5.5.
    radius = std::max(radius, 0.5f);
    Cover(o.x - radius, o.y - radius, o.x + radius, o.y + radius, c,
          [&](Point p) { return Clamp01(radius - std::hypot(p.x - o.x, p.y - o.y) + 0.5f); });
}

void Canvas::Ring(Point o, float radius, float width, Rgba c) {
    const float r = radius + width;
    Cover(o.x - r, o.y - r, o.x + r, o.y + r, c, [&](Point p) {
        return Clamp01(width / 2 - std::fabs(std::hypot(p.x - o.x, p.y - o.y) - radius) + 0.5f);
    });
}

void Canvas::Line(Point a, Point b, float width, Rgba c) {
    const float w = width / 2 + 1;
    Cover(std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w, c,
          [&](Point p) { return Clamp01(width / 2 - SegmentDistance(p, a, b) + 0.5f); });
}

void Canvas::FillRect(Point min, Point max, Rgba c) {
    FillPolygon({min, {max.x, min.y}, max, {min.x, max.y}}, c);
}

void Canvas::FillPolygon(const std::vector<Point>& poly, Rgba c) {
    if (poly.size() < 3) return;
    float x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
    for (Point p : poly) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    Cover(x0, y0, x1, y1, c, [&](Point p) {
        // The distance to the nearest edge has no sign, so Inside picks the side; both formulas
        // give 0.5 on the edge itself.
        float d = 1e9f;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
        return Inside(poly, p) ? Clamp01(d + 0.5f) : Clamp01(0.5f - d);
    });
}

void Canvas::Outline(const std::vector<Point>& poly, float width, Rgba c) {
    // Starting j at the last corner draws the closing edge first.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) Line(poly[j], poly[i], width, c);
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<unsigned char> out(size_t(width_) * size_t(height_) * 3);
    for (size_t i = 0; i < out.size(); ++i) out[i] = (unsigned char)std::lround(Clamp01(rgb_[i]) * 255.0f);
    return stbi_write_png(path.c_str(), width_, height_, 3, out.data(), width_ * 3) != 0;
}
