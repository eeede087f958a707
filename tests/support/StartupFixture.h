#pragma once
// A fresh world with the game's start-up state put back to process start: a real preference
// store in a temp folder, Config at its defaults, the network client offline-less, analytics
// recorded in memory (all of it belongs to the world).
#include <string>

#include "platform/prefs/PrefStore.h"
#include "support/TestWorld.h"

namespace test {

class StartupTest : public WorldTest {
protected:
    StartupTest();
    ~StartupTest() override;

    plat::PrefStore& prefs() { return plat::PrefStore::Current(); }
    // The next start: a fresh world on the same data folder, its store opened again when
    // `reopenStore`, else a fresh one in memory.
    void NewWorld(bool reopenStore = true);
    // Steps one frame so injected input, headset state and platform answers arrive.
    void NextFrame() { Frames(1); }

    std::string dir;
};

}  // namespace test
