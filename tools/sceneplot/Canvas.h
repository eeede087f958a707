#pragma once
// An RGBA picture that shapes and text are blended into, edges smoothed by their distance to the
// pixel's centre, and written as PNG.
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba background);
    int width() const { return width_; }
    int height() const { return height_; }

    // Blends `c` at `coverage` (0..1) into one pixel; outside the picture, nothing.
    void Blend(int x, int y, Rgba c, float coverage);
    void FillCircle(Point centre, float radius, Rgba c);
    void Ring(Point centre, float radius, float width, Rgba c);
    void Line(Point a, Point b, float width, Rgba c);
    void FillRect(Point min, Point max, Rgba c);
    // A convex or concave polygon, filled, with its edge smoothed.
    void FillPolygon(const std::vector<Point>& corners, Rgba c);
    void Outline(const std::vector<Point>& corners, float width, Rgba c);

    bool SavePng(const std::string& path) const;

private:
    // Runs `coverage(x, y)` over the pixels of a box and blends what it returns.
    template <class F>
    void Cover(float x0, float y0, float x1, float y1, Rgba c, F coverage);

    int width_, height_;
    std::vector<float> rgb_;  // linear-ish working colour, 3 floats a pixel
};
