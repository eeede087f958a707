#pragma once
// A throw-away content folder for a benchmark: made in the temp directory with the real layer
// table, made the content folder for the run, and removed (the old folder put back) at the end.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/Templates.h"

namespace bench {

class TempContent {
public:
    explicit TempContent(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("korvane-bench-" + name + "-XXXXXX")).string();
        dir_ = mkdtemp(pattern.data());
        previous_ = plat::Content::Dir();
        std::error_code ec;
        std::filesystem::copy_file(previous_ + "/layers.json", dir_ + "/layers.json", ec);
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/templates");
    }
    ~TempContent() {
        plat::Content::SetDir(previous_);
        plat::Templates::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // A file under the folder ("templates/Bolt.json"), written whole.
    std::ofstream Write(const std::string& relative) const { return std::ofstream(dir_ + "/" + relative); }
    // Makes the folder the content folder once its files are written.
    void Use() const {
        plat::Content::SetDir(dir_);
        plat::Templates::ClearCache();
    }

private:
    std::string dir_, previous_;
};

}  // namespace bench
