#pragma once
// A fresh world per test, with its log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Essentials.h"

namespace test {

struct LogLine {
    std::string message;
    plat::LogLevel level;
};

// Records every log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountAtLeast(plat::LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int token_;
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    plat::World& world() { return *world_; }
    void Frames(int n, float dt = 1.0f / 72.0f) { world_->StepFrames(n, dt); }
    void Seconds(float s, float dt = 1.0f / 72.0f) { world_->StepSeconds(s, dt); }
    // Loads a scene by name and steps until it is active; false when it failed.
    bool LoadScene(const std::string& name, int maxFrames = 20);

    LogCapture log;
    std::unique_ptr<plat::World> world_;
};

}  // namespace test
