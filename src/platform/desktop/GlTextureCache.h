#pragma once
// GL textures for the game's textures, decoded from their files with stb_image on first use and
// kept for the context's life, turned so that v = 0 is the image's bottom row as the game's
// texture coordinates have it. A texture without a readable file draws white.
#include <map>
#include <memory>

namespace plat {

class Texture;

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL name for t (the white texture for null).
    unsigned Get(const std::shared_ptr<Texture>& t);
    unsigned white() const { return white_; }

private:
    unsigned white_ = 0;
    // Held so a texture's address cannot be reused by another while cached.
    std::map<const Texture*, std::pair<std::shared_ptr<Texture>, unsigned>> textures_;
};

}  // namespace plat
