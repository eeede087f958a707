#pragma once
// An image by name and size. Headless nothing is decoded; the GL backend uploads the file.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/data/FieldCodec.h"

namespace plat {

class Texture {
public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The file it came from; empty for a made one.
    const std::string& file() const { return file_; }

    static std::shared_ptr<Texture> Create(std::string name, int width, int height);
    // An image below content/resources by path without extension: a .png (its header gives the
    // size) or a .json {"width": w, "height": h}. Shared per file; nullptr when there is none, and
    // a file that is not a readable image is also logged.
    static std::shared_ptr<Texture> Load(std::string_view path);

private:
    std::string name_;
    int width_;
    int height_;
    std::string file_;
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static bool Read(const Json& j, std::shared_ptr<Texture>& v, LoadContext& ctx);
    static const char* Expected() { return "a texture path"; }
};

}  // namespace plat
