#pragma once
// Rendering quality switches the settings screen drives.
namespace plat {

class QualitySettings {
public:
    // Multisample count: 0, 2, 4 or 8; other values go to the nearest lower one.
    static int antiAliasing();
    static void set_antiAliasing(int samples);
    // Mip levels dropped from every texture: 0 full resolution, 1 half, 2 quarter, 3 eighth.
    static int masterTextureLimit();
    static void set_masterTextureLimit(int limit);
};

}  // namespace plat
