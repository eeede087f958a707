/*
 * Points the content folder at a temp copy for the object's lifetime, clearing the template cache
 * at both switches so neither folder's templates are served for the other.
 */
#include "support/TempContent.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/Templates.h"

namespace test {

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the six X's in place, so it needs the string's own writable buffer; on
    // failure the result is an empty string.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

TempContent::TempContent() : dir_(MakeTempDir("korvane-content")), previous_(plat::Content::Dir()) {
    std::error_code ec;
    // A failed copy is ignored.
    std::filesystem::copy_file(previous_ + "/layers.json", dir_ + "/layers.json", ec);
    plat::Content::SetDir(dir_);
    plat::Templates::ClearCache();
}

TempContent::~TempContent() {
    plat::Content::SetDir(previous_);
    plat::Templates::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(dir_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

}  // namespace test
