/*
 * Turns image files into OpenGL textures the first time they are asked for and hands back the same
 * GL name afterwards. One white pixel, uploaded by the constructor, stands in for a null texture,
 * an empty path and a failed decode. The GL context has to be current for the constructor, for a
 * first Get and for the destructor.
 */
#include "platform/desktop/GlTextureCache.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/Texture.h"

namespace plat {
namespace {

// Leaves the new texture bound to GL_TEXTURE_2D, so a cache miss in Get changes the caller's
// binding.
unsigned Upload(int w, int h, const unsigned char* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : textures_) {
        // Entries that fell back to white share one name, which is deleted once after the loop.
        if (entry.second != white_) glDeleteTextures(1, &entry.second);
    }
    glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::Get(const std::shared_ptr<Texture>& t) {
    if (!t) return white_;
    if (auto it = textures_.find(t.get()); it != textures_.end()) return it->second.second;
    unsigned id = white_;
    if (!t->file().empty()) {
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(t->file().c_str(), &w, &h, &n, 4);
        if (pixels) {
            // Image rows run top down; texture coordinates start at the bottom.
            const size_t row = size_t(w) * 4;
            // With h = 3 only rows 0 and 2 trade places; the middle row stays.
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(pixels + size_t(y) * row, pixels + size_t(y + 1) * row,
                                 pixels + size_t(h - 1 - y) * row);
            id = Upload(w, h, pixels);
            stbi_image_free(pixels);
        } else {
            Log::WarningFormat("Texture '{0}' could not be decoded: {1}", t->name(), stbi_failure_reason());
        }
    }
    // Failures are stored too, so a bad file is tried and warned about once.
    textures_.emplace(t.get(), std::make_pair(t, id));
    return id;
}

}  // namespace plat
