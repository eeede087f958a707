/*
 * Turns a resource path into a shared image record holding a name, a size and a file, without
 * decoding pixels. Scene fields pass through the codec to Load, which resolves the path, consults
 * its cache and otherwise takes the size from a PNG header or a small JSON object. Failed loads
 * are not cached, so the next request tries again.
 */
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <map>

#include "platform/engine/scene/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"
#include "platform/render/PngHeader.h"

namespace plat {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height) {
    return std::make_shared<Texture>(std::move(name), width, height);
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    // Keyed by the resolved file rather than the requested path. The cache keeps its own
    // reference, so a loaded texture stays alive until the program exits.
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    auto file = Resources::Find(path, {".png", ".json"});
    if (!file) return nullptr;
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    int w = 0, h = 0;
    if (file->ends_with(".png")) {
        PngHeader png;
        if (!PngHeader::ReadFile(*file, png)) {
            Log::ErrorFormat("Texture '{0}' is not a readable PNG file", path);
            return nullptr;
        }
        w = png.width;
        h = png.height;
    } else {
        std::string text;
        // Malformed text gives a discarded value instead of an exception, and an unreadable file
        // gives null; both fail the is_object test.
        Json j = Content::ReadFile(*file, text) ? Json::parse(text, nullptr, false) : Json();
        if (!j.is_object() || !j.contains("width") || !j.contains("height") ||
            !j["width"].is_number_integer() || !j["height"].is_number_integer() ||
            j["width"].get<std::int64_t>() < 0 || j["width"].get<std::int64_t>() > 65536 ||
            j["height"].get<std::int64_t>() < 0 || j["height"].get<std::int64_t>() > 65536) {
            Log::Error("Texture '" + std::string(path) + "' needs {\"width\": w, \"height\": h}");
            return nullptr;
        }
        w = j["width"].get<int>();
        h = j["height"].get<int>();
    }
    auto t = Create(name, w, h);
    t->file_ = *file;
    cache.emplace(*file, t);
    return t;
}

bool FieldCodec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    v = Texture::Load(j.get<std::string>());
    // An unknown path is reported by name and leaves the field null; returning false is kept for
    // JSON of the wrong type.
    if (!v) ctx.Error("unknown texture '" + j.get<std::string>() + "'");
    return true;
}

}  // namespace plat
