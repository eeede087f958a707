/*
 * Holds the content folder path, checks content names and reads whole files. The path is one
 * shared string, set up on first use and replaced by SetDir.
 */
#include "platform/engine/Content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {
namespace {
std::string& DirRef() {
    static std::string dir = [] {
        // A variable that is set but empty counts as unset.
        if (const char* e = std::getenv("KORVANE_CONTENT_DIR"); e && *e) return std::string(e);
#ifdef KORVANE_CONTENT_DIR
        return std::string(KORVANE_CONTENT_DIR);
#else
        return std::string("content");
#endif
    }();
    return dir;
}
}  // namespace

const std::string& Content::Dir() { return DirRef(); }
void Content::SetDir(std::string dir) { DirRef() = std::move(dir); }

bool Content::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    for (char ch : name) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\' || ch == ':') return false;
    }
    size_t start = 0;
    // Checks each part between slashes: "a/../b" fails at its second part, while "a..b" is one
    // part and passes.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool Content::ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    // On this failure out keeps its old content. An empty file is a success and leaves out empty.
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace plat
