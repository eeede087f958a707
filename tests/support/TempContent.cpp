#include "support/TempContent.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/engine/Content.h"

namespace test {

TempContent::TempContent() : previous_(plat::Content::Dir()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary content folder");
    dir_ = pattern;
    // Layer names are read from the content folder on first use; keep the shipped ones.
    std::error_code ec;
    std::filesystem::copy_file(previous_ + "/layers.json", dir_ + "/layers.json", ec);
    plat::Content::SetDir(dir_);
}

TempContent::~TempContent() {
    plat::Content::SetDir(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempContent::Write(std::string_view relativePath, std::string_view bytes) {
    std::filesystem::path p = std::filesystem::path(dir_) / std::string(relativePath);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace test
