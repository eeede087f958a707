#pragma once
// Where the shipped data (scenes, templates, resources) lives.
#include <string>
#include <string_view>

namespace plat {

class Content {
public:
    // KORVANE_CONTENT_DIR from the environment, else the folder given at build time.
    static const std::string& Dir();
    static void SetDir(std::string dir);
    // True when a content name is a plain relative name (no "..", no absolute path, no control
    // characters), so it can never reach outside the content folder.
    static bool IsSafeName(std::string_view name);
    static bool ReadFile(const std::string& path, std::string& out);
};

}  // namespace plat
