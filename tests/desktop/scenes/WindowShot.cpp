/*
 * Saves the window's picture to a temporary file and decodes it into a buffer that colour lookups
 * index. A window must be open before Read, and a Read must have succeeded before At or Pixel.
 */
#include "desktop/scenes/WindowShot.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/xr/Headset.h"

namespace test {

WindowShot::~WindowShot() {
    if (pixels_) stbi_image_free(pixels_);
}

void WindowShot::Open(plat::World& world, int w, int h) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string why;
    ASSERT_TRUE(plat::DesktopSystem::Open(world, {w, h, false, false}, why)) << why;
    plat::Application::SetHeadless(false);
    plat::Headset::Get().SimulateHeadset(false);
}

void WindowShot::Read(plat::World& world, const char* keep, int w, int h) {
    // The process id keeps tests running in parallel from overwriting each other's picture.
    auto path = std::filesystem::temp_directory_path() / ("korvane-shot-" + std::to_string(::getpid()) + ".png");
    std::string why;
    ASSERT_TRUE(world.FindSystem<plat::DesktopSystem>()->SaveScreenshot(path.string(), why)) << why;
    int n = 0;
    // Each Read replaces the last picture, so pointers got from Pixel end here.
    if (pixels_) stbi_image_free(pixels_);
    // Asking for 3 channels keeps Pixel's three-byte step right even if the PNG holds alpha.
    pixels_ = stbi_load(path.string().c_str(), &w_, &h_, &n, 3);
    if (const char* dir = std::getenv("KORVANE_SHOT_DIR"); dir && keep) {
        std::error_code ec;
        std::filesystem::copy_file(path, std::filesystem::path(dir) / keep,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    // Removed before the asserts below, which return on failure.
    std::filesystem::remove(path);
    ASSERT_NE(pixels_, nullptr);
    if (w) {
        ASSERT_EQ(w_, w);
    }
    if (h) {
        ASSERT_EQ(h_, h);
    }
}

Rgb WindowShot::At(float x, float y) const {
    // Rows run downwards: at height 360, y 0 reads row 359, and y 400 gives -41, clamped to row 0.
    const int px = std::clamp(int(x), 0, w_ - 1), py = std::clamp(h_ - 1 - int(y), 0, h_ - 1);
    const unsigned char* p = Pixel(px, py);
    return {p[0], p[1], p[2]};
}

}  // namespace test
