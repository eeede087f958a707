#pragma once
// The sky behind a camera that clears to it: the skybox material's tint, and when the material
// sets "_StarDensity" (the share of sky cells holding a star, 0 to 1) a fixed field of stars,
// worked out per pixel from the view direction so it turns with the camera and never moves with
// it. Drawn as one screen-filling triangle under everything else.
#include <string>

#include "platform/math/Color.h"

namespace plat {

class Camera;
class Material;

class GlSky {
public:
    GlSky();
    ~GlSky();
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;

    bool ok(std::string& why) const;
    // Stars over the cleared tint; false (nothing drawn) when the material asks for none.
    bool Draw(const Camera& cam, const Material& skybox, Color tint);

private:
    std::string error_;
    unsigned program_ = 0, vao_ = 0;
    int forward_ = -1, right_ = -1, up_ = -1, tint_ = -1, density_ = -1;
};

}  // namespace plat
