/*
 * Keeps one temp folder for the whole test while worlds come and go, so a preference store
 * reopened in NewWorld uses the same file as the one before it.
 */
#include "support/StartupFixture.h"

#include <filesystem>

#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Application.h"
#include "support/TempContent.h"

namespace test {

StartupTest::StartupTest() : dir(MakeTempDir("korvane-startup")) {
    plat::Application::SetPersistentDataPath(dir);
    plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs.db"));
    plat::AnalyticsSink::StartRecording();
    plat::AnalyticsSink::ClearRecorded();
}

void StartupTest::NewWorld(bool reopenStore) {
    // The old world goes first, so two never exist side by side.
    world_.reset();
    world_ = std::make_unique<plat::World>();
    plat::Application::SetPersistentDataPath(dir);
    if (reopenStore) plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs.db"));
    plat::AnalyticsSink::StartRecording();
}

StartupTest::~StartupTest() {
    // The store and the recorded events go with their world.
    world_.reset();
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace test
