#include "support/TestWorld.h"

#include <chrono>
#include <thread>

namespace test {

LogCapture::LogCapture() {
    token_ = plat::Log::AddListener([this](const std::string& m, const std::string&, plat::LogLevel l) {
        lines_.push_back(LogLine{m, l});
    });
}

LogCapture::~LogCapture() {
    plat::Log::RemoveListener(token_);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_) n += l.message.find(text) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::CountAtLeast(plat::LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += int(l.level) >= int(level) ? 1 : 0;
    return n;
}

// A fixed seed: a test draws the same sequence on every run, whatever ran before it.
WorldTest::WorldTest() : world_(std::make_unique<plat::World>()) { world_->rng().Seed(1); }

WorldTest::~WorldTest() {
    world_.reset();
}

bool WorldTest::LoadScene(const std::string& name, int maxFrames) {
    auto op = plat::SceneManager::LoadSceneAsync(name);
    // A large file is parsed off the main thread: frames stepped back to back can outrun it, so
    // frames that find the load not yet started (up to 10 s of them) are not counted.
    int waitedMs = 0;
    for (int i = 0; i < maxFrames && !op->isDone; ++i) {
        world_->Step(1.0f / 72.0f);
        if (!op->isDone && op->progress == 0 && waitedMs < 10000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++waitedMs;
            --i;
        }
    }
    return op->isDone && !op->failed;
}

}  // namespace test
