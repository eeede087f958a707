#include "support/TestWorld.h"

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

WorldTest::WorldTest() : world_(std::make_unique<plat::World>()) {}

WorldTest::~WorldTest() {
    world_.reset();
}

bool WorldTest::LoadScene(const std::string& name, int maxFrames) {
    auto op = plat::SceneManager::LoadSceneAsync(name);
    for (int i = 0; i < maxFrames && !op->isDone; ++i) world_->Step(1.0f / 72.0f);
    return op->isDone && !op->failed;
}

}  // namespace test
