/*
 * Locates the content folder, screens content names and reads whole files into memory. ReadFile
 * opens the path as given, so a name from outside has to pass IsSafeName before it is joined to
 * Dir.
 */
#include "platform/engine/scene/Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {
namespace {
std::string& DirRef() {
    static std::string dir = [] {
        // Read once, on first use; later changes to the environment are not seen. A variable set
        // to nothing counts as unset.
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

const std::string& Content::Dir() {
    return DirRef();
}
void Content::SetDir(std::string dir) {
    DirRef() = std::move(dir);
}

bool Content::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    for (char ch : name) {
        // Without the cast, bytes above 0x7F would be negative where char is signed, and UTF-8
        // names would be refused as control characters.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\' || ch == ':') return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (part == ".." || part == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool Content::ReadFile(const std::string& path, std::string& out) {
    // Non-blocking so opening a FIFO cannot hang; the type is checked on the opened file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxFileBytes;
    if (ok) {
        out.assign(size_t(st.st_size), '\0');
        size_t done = 0;
        // read may return fewer bytes than asked for, so it repeats until the size from fstat is
        // reached.
        while (done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;  // shrank while reading
            done += size_t(n);
        }
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

}  // namespace plat
