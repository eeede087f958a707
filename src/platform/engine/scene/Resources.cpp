/*
 * Finds and reads files below the resource root, addressed by a path that carries no extension.
 * The loaders and the existence test hand Find a list of suffixes, and the first regular file it
 * meets is the answer. List works the other way round: it scans one folder and gives back paths in
 * the form Find takes.
 */
#include "platform/engine/scene/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/scene/Content.h"
#include "platform/engine/Log.h"
#include <nlohmann/json.hpp>

namespace plat {

std::string Resources::Root() {
    return Content::Dir() + "/resources";
}

std::optional<std::string> Resources::Find(std::string_view path,
                                           std::initializer_list<std::string_view> extensions) {
    if (!Content::IsSafeName(path)) return std::nullopt;
    std::error_code ec;
    // The order of the suffixes is their rank: with both notes.txt and notes.json present,
    // LoadText("notes") reads notes.txt.
    for (std::string_view ext : extensions) {
        std::string file = Root() + "/" + std::string(path) + std::string(ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // The empty suffix comes last and lets a path name its file in full.
    auto file = Find(path, {".txt", ".json", ".csv", ".md", ""});
    std::string text;
    if (!file || !Content::ReadFile(*file, text)) return std::nullopt;
    return text;
}

std::optional<Json> Resources::LoadJson(std::string_view path) {
    auto file = Find(path, {".json"});
    std::string text;
    if (!file || !Content::ReadFile(*file, text)) {
        Log::ErrorFormat("Resource '{0}' not found", path);
        return std::nullopt;
    }
    Json j;
    std::string why;
    if (!ParseJson(text, j, why)) {
        Log::ErrorFormat("Resource '{0}' is not valid JSON: {1}", path, why);
        return std::nullopt;
    }
    return j;
}

bool Resources::Exists(std::string_view path) {
    return Find(path, {".json", ".txt", ".csv", ".md", ".wav", ".ogg", ".png", ""}).has_value();
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !Content::IsSafeName(folder)) return out;
    std::error_code ec;
    std::string dir = Root();
    if (!folder.empty()) dir.append("/").append(folder);
    // With `ec` a folder that does not open gives an empty list instead of an exception.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string stem = e.path().stem().string();
        out.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
    }
    // a.json and a.txt share the stem "a"; unique drops neighbours only, so the sort must come
    // first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace plat
