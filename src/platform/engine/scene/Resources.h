#pragma once
// Shipped resources by path without extension, below content/resources.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/Json.h"

namespace plat {

class Resources {
public:
    static std::string Root();
    // The file for a resource path with one of the given extensions; nullopt when none exists
    // or the path would leave the resource folder.
    static std::optional<std::string> Find(std::string_view path, std::initializer_list<std::string_view> extensions);
    static std::optional<std::string> LoadText(std::string_view path);  // .txt, .json, .csv, .md
    // Missing and malformed resources log an error and give nullopt.
    static std::optional<Json> LoadJson(std::string_view path);
    static bool Exists(std::string_view path);
    // Resource paths (without extension) directly below a folder, sorted.
    static std::vector<std::string> List(std::string_view folder);
};

}  // namespace plat
