#include "platform/render/Texture.h"

#include <cstdint>
#include <fstream>
#include <map>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace plat {
namespace {

bool ReadPngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (b[i] != sig[i]) return false;
    }
    if (std::string(b + 12, b + 16) != "IHDR") return false;
    auto be = [&](int o) {
        return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | uint32_t(b[o + 3]);
    };
    uint32_t uw = be(16), uh = be(20);
    if (uw == 0 || uh == 0 || uw > (1u << 16) || uh > (1u << 16)) return false;
    w = int(uw);
    h = int(uh);
    return true;
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height) {
    return std::make_shared<Texture>(std::move(name), width, height);
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    auto file = Resources::Find(path, {".png", ".json"});
    if (!file) return nullptr;
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    int w = 0, h = 0;
    if (file->ends_with(".png")) {
        if (!ReadPngSize(*file, w, h)) {
            Log::ErrorFormat("Texture '{0}' is not a readable PNG file", path);
            return nullptr;
        }
    } else {
        std::string text;
        Json j = Content::ReadFile(*file, text) ? Json::parse(text, nullptr, false) : Json();
        if (!j.is_object() || !j.contains("width") || !j.contains("height") ||
            !j["width"].is_number_integer() || !j["height"].is_number_integer()) {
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

}  // namespace plat
