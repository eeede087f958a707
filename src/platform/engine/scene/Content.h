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
    // Reads a regular file of at most kMaxFileBytes; FIFOs, devices and larger files are refused
    // (a FIFO would block, /dev/zero would never end).
    static constexpr size_t kMaxFileBytes = 32u << 20;
    static bool ReadFile(const std::string& path, std::string& out);
};

}  // namespace plat
