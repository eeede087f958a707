#pragma once
// A throw-away content folder for tests that load assets from files: made on construction,
// current while alive, removed (and the previous folder restored) on destruction.
#include <string>
#include <string_view>

namespace test {

class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes a file below the folder, e.g. Write("animators/Door.json", "{...}").
    void Write(std::string_view relativePath, std::string_view bytes);
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string previous_;
};

}  // namespace test
