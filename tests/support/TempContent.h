#pragma once
// A throw-away content folder for tests that need their own scenes, templates or resources.
#include <string>

namespace test {

class TempContent {
public:
    TempContent();   // switches the game's content folder to a fresh temp folder
    ~TempContent();  // removes it and switches back
    const std::string& dir() const { return dir_; }
    // Writes a file below the folder ("scenes/A.json").
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::string dir_;
    std::string previous_;
};

// A fresh empty folder under the temp directory, removed by the caller.
std::string MakeTempDir(const std::string& prefix);

}  // namespace test
