#pragma once
// The game's window as a flat-screen player sees it, read back by its pixels: opened at the size
// a test asks, and each picture saved as the game saves a screenshot and loaded as rows of RGB.
#include <cstddef>

#include "platform/math/Vector3.h"

namespace plat {
class World;
}

namespace test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class WindowShot {
public:
    WindowShot() = default;
    WindowShot(const WindowShot&) = delete;
    WindowShot& operator=(const WindowShot&) = delete;
    ~WindowShot();

    // The window opened at w x h for a flat screen, drawn rather than headless; the test skipped
    // where there is no display. For SetUp, which stops after it on a skip or a failure.
    static void Open(plat::World& world, int w, int h);
    // The window's picture read back, its size asserted to be w x h (unless they are 0); a copy
    // left in $KORVANE_SHOT_DIR as `keep` when both are set, to look at.
    void Read(plat::World& world, const char* keep, int w = 0, int h = 0);

    int width() const { return w_; }
    int height() const { return h_; }
    // The pixel x from the left, y from the top: the picture's own rows.
    const unsigned char* Pixel(int x, int y) const { return pixels_ + (size_t(y) * size_t(w_) + size_t(x)) * 3; }
    // The colour x from the left, y from the bottom as screen points count, clamped into the
    // picture.
    Rgb At(float x, float y) const;
    // Pixels within r of a screen point (y from the bottom) that pass `test`.
    template <class F>
    int Count(plat::Vector3 at, float r, F test) const {
        int n = 0;
        for (int y = int(at.y - r); y <= int(at.y + r); ++y)
            for (int x = int(at.x - r); x <= int(at.x + r); ++x)
                if (x >= 0 && y >= 0 && x < w_ && y < h_ && test(At(float(x), float(y)))) ++n;
        return n;
    }

private:
    unsigned char* pixels_ = nullptr;
    int w_ = 0, h_ = 0;
};

}  // namespace test
